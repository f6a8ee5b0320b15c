#include "natural_order.h"

#include <cstddef>

#include "case_folding.h"

namespace ledgerly {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The case-insensitive comparison of two single characters: their folded values decide,
// which puts characters that differ only in case together and keeps one total order.
int CompareTextMode(char16_t c1, char16_t c2) {
  if (c1 == c2) return 0;
  const char16_t f1 = FoldCase(c1);
  const char16_t f2 = FoldCase(c2);
  return f1 < f2 ? -1 : (f1 > f2 ? 1 : 0);
}

}  // namespace

bool IsNum(std::u16string_view s) { return !s.empty() && IsDigit(s.front()); }

bool IsStringLess(std::u16string_view sString1, std::u16string_view sString2) {
  const std::size_t length1 = sString1.size();
  const std::size_t length2 = sString2.size();
  std::size_t cursor1 = 0;  // 0-based: the next character to look at
  std::size_t cursor2 = 0;
  for (;;) {
    // The ends decide before the characters do.
    if (cursor1 == length1) return cursor2 != length2;
    if (cursor2 == length2) return false;
    const char16_t c1 = sString1[cursor1];
    const char16_t c2 = sString2[cursor2];
    if (!IsDigit(c1) || !IsDigit(c2)) {
      const int order = CompareTextMode(c1, c2);
      if (order != 0) return order < 0;
      ++cursor1;
      ++cursor2;
      continue;
    }
    std::size_t end1 = cursor1 + 1;
    while (end1 < length1 && IsDigit(sString1[end1])) ++end1;
    std::size_t end2 = cursor2 + 1;
    while (end2 < length2 && IsDigit(sString2[end2])) ++end2;
    // Only the longer run loses leading zeros, and only until the lengths match; a digit
    // other than zero in front of the longer run makes it the larger number.
    while (end1 - cursor1 > end2 - cursor2) {
      if (sString1[cursor1] != u'0') return false;
      ++cursor1;
    }
    while (end2 - cursor2 > end1 - cursor1) {
      if (sString2[cursor2] != u'0') return true;
      ++cursor2;
    }
    // Equal-length digit runs: code order is numeric order.
    for (; cursor1 < end1; ++cursor1, ++cursor2) {
      if (sString1[cursor1] != sString2[cursor2]) return sString1[cursor1] < sString2[cursor2];
    }
  }
}

}  // namespace ledgerly
