// The Shell sort that orders a listing: gapped insertion passes whose gap starts at half the
// count and is halved, rounding halves to even, down to 1. Its order of items that compare
// equal is part of its result, so SortCollection must reproduce exactly this procedure.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace ledgerly {

// The gap after `gap`: gap / 2 rounded to the nearest integer, halves to the even one
// (1 -> 0, 3 -> 2, 5 -> 2, 7 -> 4). The first gap is ShellGapAfter(count).
constexpr std::int64_t ShellGapAfter(std::int64_t gap) {
  const std::int64_t half = gap / 2;
  return (gap % 2 != 0 && half % 2 != 0) ? half + 1 : half;
}

// The gaps of the passes for `count` items, in order.
std::vector<std::int64_t> ShellGaps(std::int64_t count);

// The array form of the sort: the same calls of `less(picked, other)`, in the same order,
// and the same final order as the list form.
template <typename Item, typename Less>
void ShellSortArray(std::vector<Item>& items, Less less) {
  const std::int64_t count = static_cast<std::int64_t>(items.size());
  if (count < 2) return;
  for (std::int64_t gap = ShellGapAfter(count); gap > 0; gap = ShellGapAfter(gap)) {
    for (std::int64_t pass = gap; pass < count; ++pass) {
      Item picked = std::move(items[pass]);
      std::int64_t hole = pass;
      while (hole >= gap && less(picked, items[hole - gap])) {
        items[hole] = std::move(items[hole - gap]);
        hole -= gap;
      }
      items[hole] = std::move(picked);
    }
  }
}

// A range [begin, end) of positions in a sorted order whose items compare equal.
struct EqualRun {
  std::uint32_t begin;
  std::uint32_t end;
};

// `order` holds the positions (counted from 0) of a list's items in ascending order, equal
// items next to each other, and `runs` some of the ranges of equal items in it, each range
// whole, in ascending order. Puts the items of each run into the order that ShellSortArray would
// leave them in. Items that are equal but in no run keep the order they have: give a run for every
// range whose items differ in anything that matters. Takes time in proportion to the count times
// the number of passes, whatever the order of the items.
void OrderEqualRunsAsShellSort(std::vector<std::uint32_t>& order,
                               const std::vector<EqualRun>& runs);

}  // namespace ledgerly
