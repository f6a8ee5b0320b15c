// Moving text between UTF-16 and the one-byte form of characters below U+0100 (ISO 8859-1),
// sixteen characters at a time where the processor allows: listings hold most of their
// lines in the one-byte form and widen them again for every batch shown.
#pragma once

#include <cstddef>
#include <string_view>

namespace ledgerly {

// True when no unit of `text` lies above U+00FF.
bool FitsLatin1(std::u16string_view text);

// Writes each unit of `text`, all below U+0100, as one byte at `out`.
void NarrowToLatin1(std::u16string_view text, char* out);

// Writes each byte of `latin1` as one UTF-16 unit at `out`; returns the end of what it wrote.
char16_t* WidenLatin1(std::string_view latin1, char16_t* out);

}  // namespace ledgerly
