// Sort keys for the natural order: a byte string for each text such that comparing two
// keys byte by byte (a key that is the start of the other comes first) gives the order of
// IsStringLess, and two keys are identical exactly when their texts are equal in natural
// order. Keys never contain a zero byte, so a key padded with zeros still sorts right.
//
// A folded character takes one byte below U+007F and three bytes above; a digit run takes
// a marker in the place of '0', its length without leading zeros, and those digits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ledgerly {

// The most bytes the key of a text of `length` characters can take.
constexpr std::size_t MaxNaturalKeyLength(std::size_t length) { return 3 * length; }

// Writes the key of `text` at `out`, which has room for MaxNaturalKeyLength(text.size())
// bytes, and returns the end of what it wrote.
char* WriteNaturalKey(char* out, std::u16string_view text);

std::string NaturalKey(std::u16string_view text);

}  // namespace ledgerly
