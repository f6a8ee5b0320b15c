#include "natural_order.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_order.h"
#include "case_folding.h"

namespace ledgerly {
namespace {

bool IsDigit(char16_t c) { return static_cast<char16_t>(c - u'0') <= 9; }

// The case-insensitive comparison of two single characters: their folded values decide,
// which puts characters that differ only in case together and keeps one total order.
int CompareTextMode(char16_t c1, char16_t c2) {
  if (c1 == c2) return 0;
  return static_cast<int>(FoldCase(c1)) - static_cast<int>(FoldCase(c2));
}

// The length of the longest common prefix, four characters at a time: lines of one
// directory share their whole path, and sorted neighbours share most of their name. The
// lowest differing bits are the first differing unit (byte_order.h).
std::size_t CommonPrefix(const char16_t* a, const char16_t* b, std::size_t length) {
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    std::uint64_t wa;
    std::uint64_t wb;
    std::memcpy(&wa, a + i, sizeof wa);
    std::memcpy(&wb, b + i, sizeof wb);
    if (wa != wb) {
      return i + static_cast<std::size_t>(std::countr_zero(wa ^ wb)) / 16;
    }
  }
  while (i < length && a[i] == b[i]) ++i;
  return i;
}

// The walk of the comparison, from a position where both texts start a new character or
// digit run. The sign of the result is the order.
int CompareFrom(std::u16string_view s1, std::u16string_view s2, std::size_t start) {
  const std::size_t length1 = s1.size();
  const std::size_t length2 = s2.size();
  std::size_t cursor1 = start;  // 0-based: the next character to look at
  std::size_t cursor2 = start;
  for (;;) {
    // The ends decide before the characters do.
    if (cursor1 == length1) return cursor2 == length2 ? 0 : -1;
    if (cursor2 == length2) return 1;
    const char16_t c1 = s1[cursor1];
    const char16_t c2 = s2[cursor2];
    if (!IsDigit(c1) || !IsDigit(c2)) {
      const int order = CompareTextMode(c1, c2);
      if (order != 0) return order;
      ++cursor1;
      ++cursor2;
      continue;
    }
    std::size_t end1 = cursor1 + 1;
    while (end1 < length1 && IsDigit(s1[end1])) ++end1;
    std::size_t end2 = cursor2 + 1;
    while (end2 < length2 && IsDigit(s2[end2])) ++end2;
    // Only the longer run loses leading zeros, and only until the lengths match; a digit
    // other than zero in front of the longer run makes it the larger number.
    while (end1 - cursor1 > end2 - cursor2) {
      if (s1[cursor1] != u'0') return 1;
      ++cursor1;
    }
    while (end2 - cursor2 > end1 - cursor1) {
      if (s2[cursor2] != u'0') return -1;
      ++cursor2;
    }
    // Equal-length digit runs: code order is numeric order.
    for (; cursor1 < end1; ++cursor1, ++cursor2) {
      if (s1[cursor1] != s2[cursor2]) return s1[cursor1] < s2[cursor2] ? -1 : 1;
    }
  }
}

}  // namespace

bool IsNum(std::u16string_view s) { return !s.empty() && IsDigit(s.front()); }

int CompareNatural(std::u16string_view a, std::u16string_view b) {
  std::size_t start = CommonPrefix(a.data(), b.data(), a.size() < b.size() ? a.size() : b.size());
  if (start == a.size() && start == b.size()) return 0;
  // An identical prefix compares equal token by token, except that it may end inside a
  // digit run whose value depends on what follows: start again at the front of that run.
  while (start > 0 && IsDigit(a[start - 1])) --start;
  return CompareFrom(a, b, start);
}

bool IsStringLess(std::u16string_view sString1, std::u16string_view sString2) {
  return CompareNatural(sString1, sString2) < 0;
}

}  // namespace ledgerly
