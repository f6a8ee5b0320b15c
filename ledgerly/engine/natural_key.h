// Sort keys for the natural order: a byte string for each text such that comparing two
// keys byte by byte (a key that is the start of the other comes first) gives the order of
// IsStringLess, and two keys are identical exactly when their texts are equal in natural
// order. Keys never contain a zero byte, so a key padded with zeros still sorts right.
//
// A folded character takes one byte below U+007F and three bytes above; a digit run takes
// a marker in the place of '0', its length without leading zeros, and those digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ledgerly {

// The most bytes the key of a text of `length` characters can take.
constexpr std::size_t MaxNaturalKeyLength(std::size_t length) { return 3 * length; }

// Writes the key of `text` at `out`, which has room for MaxNaturalKeyLength(text.size())
// bytes, and returns the end of what it wrote.
char* WriteNaturalKey(char* out, std::u16string_view text);

std::string NaturalKey(std::u16string_view text);

// Reads the key of a text eight bytes at a time, so that a sort can take keys straight from
// the texts without storing them. `rest` is the text from the character or digit run whose
// code comes next, and `taken` how many bytes of that code were read already, or
// kInDigits when `rest` starts inside a digit run whose marker and length were read.
// Returns the next eight bytes of the key, the first in the highest byte and zeros past
// the key's end, and moves `rest` and `taken` past them. Both start as the whole text and 0.
inline constexpr std::uint32_t kInDigits = 15;
std::uint64_t NextNaturalKeyBytes(std::u16string_view& rest, std::uint32_t& taken);
// The same for a text of characters below U+0100 held one byte each (ISO 8859-1).
std::uint64_t NextNaturalKeyBytesLatin1(std::string_view& rest, std::uint32_t& taken);

}  // namespace ledgerly
