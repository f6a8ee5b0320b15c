// The "#,##0" number format of the sizes in a listing's lines, used by the engine's lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ledgerly {

// Appends `value` formatted as "#,##0": digits grouped by threes from the right, joined by
// `thousands_separator` (no grouping when it is u'\0'), no fraction, "0" for zero and a
// leading '-' for a negative value.
void AppendGroupedNumber(std::u16string& out, std::int64_t value, char16_t thousands_separator);
// The most units a grouped 64-bit number takes: a sign, 19 digits and 6 separators.
inline constexpr std::size_t kGroupedNumberRoom = 26;
// The same written at `out`, which has room for kGroupedNumberRoom units; returns the end.
char16_t* WriteGroupedNumber(char16_t* out, std::int64_t value, char16_t thousands_separator);
// The same one byte a character, for a separator below U+0100 given as its ISO 8859-1 byte.
char* WriteGroupedNumber(char* out, std::int64_t value, char thousands_separator);

std::u16string FormatGroupedNumber(std::int64_t value, char16_t thousands_separator);

}  // namespace ledgerly
