// Simple Unicode case folding of single 16-bit characters, the basis of the case-insensitive
// comparison of the natural order. Two characters that differ only in letter case fold to
// the same value; folding a folded value changes nothing. The table is generated from the
// Unicode data by case_folding.py and compiled into the program.
#pragma once

#include <array>

namespace ledgerly {

extern const std::array<char16_t, 0x10000> kCaseFoldTable;

inline char16_t FoldCase(char16_t c) { return kCaseFoldTable[c]; }

}  // namespace ledgerly
