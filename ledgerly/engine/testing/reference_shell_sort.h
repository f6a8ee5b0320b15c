// The listing sort written out step by step on the list itself, with the comparison passed
// in: items move by removing and inserting at positions counted from 1. Slow on purpose; it
// is the yardstick that the fast SortCollection is held against.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "entry_list.h"
#include "shell_sort.h"

namespace ledgerly::testing {

// Puts `item` at `position`: it replaces the item there, and the count stays the same.
template <typename Text>
void PutAt(BasicEntryList<Text>& col, std::int32_t position, Text item) {
  col.Remove(static_cast<std::size_t>(position));
  if (static_cast<std::size_t>(position) > col.Count()) {
    col.Append(std::move(item));
  } else {
    col.InsertBefore(static_cast<std::size_t>(position), std::move(item));
  }
}

// `less(picked, other)` is asked exactly as the sort asks IsStringLess.
template <typename Text, typename Less>
void ReferenceShellSort(BasicEntryList<Text>& col, Less less) {
  std::int32_t n = static_cast<std::int32_t>(col.Count());
  if (n < 2) return;
  std::int32_t gap = static_cast<std::int32_t>(ShellGapAfter(n));
  while (gap > 0) {
    n = static_cast<std::int32_t>(col.Count());
    for (std::int32_t i = gap; i <= n - 1; ++i) {
      const Text picked = col.Item(static_cast<std::size_t>(i + 1));
      std::int32_t j = i;
      bool is_less = less(picked, col.Item(static_cast<std::size_t>(j - gap + 1)));
      while (j >= gap && is_less) {
        Text moved = col.Item(static_cast<std::size_t>(j - gap + 1));
        PutAt(col, j + 1, std::move(moved));
        j -= gap;
        if (j >= gap) is_less = less(picked, col.Item(static_cast<std::size_t>(j - gap + 1)));
      }
      PutAt(col, j + 1, picked);
    }
    gap = static_cast<std::int32_t>(ShellGapAfter(gap));
  }
}

// The packed list moves no items in place: the lines are sorted in a list of their own and
// packed again in the order found.
template <typename Less>
void ReferenceShellSort(EntryList& col, Less less) {
  BasicEntryList<std::u16string> items;
  for (const LineText& line : col) items.Append(line.ToU16String());
  ReferenceShellSort(items, less);
  EntryList sorted;
  for (const std::u16string& line : items) sorted.Append(line);
  col = std::move(sorted);
}

}  // namespace ledgerly::testing
