// The Shell sort that orders a listing: gapped insertion passes whose gap starts at half the
// count and is halved, rounding halves to even, down to 1. Its order of items that compare
// equal is part of its result, so SortCollection must reproduce exactly this procedure.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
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

// Limits of ShellSortBounded.
struct ShellSortLimits {
  // Moves a pass may make by insertion before it stable-sorts its chains instead; when
  // negative, about what a merge sort of the chains would spend.
  std::int64_t moves_per_pass = -1;
  // Chains at least this long are stable-sorted at once, without trying insertion: worth
  // it when the chain sort takes linear time.
  std::int64_t sort_chains_from = std::numeric_limits<std::int64_t>::max();
};

// A pass with gap g sorts each chain of positions r, r + g, r + 2g, ... by insertion, and
// insertion moves an item only past items it is less than: the pass is a stable sort of
// every chain. So when `less` is a strict weak order and `stable_sort_chain(chain)` sorts a
// vector stably by it, this gives exactly the result of ShellSortArray, while a pass whose
// insertions grow too costly finishes by sorting its chains: the inputs that make the gap
// sequence quadratic cost no more than the chain sorts.
template <typename Item, typename Less, typename ChainSort>
void ShellSortBoundedWith(std::vector<Item>& items, Less less, ChainSort stable_sort_chain,
                          ShellSortLimits limits = {}) {
  const std::int64_t count = static_cast<std::int64_t>(items.size());
  if (count < 2) return;
  std::vector<Item> chain;
  for (std::int64_t gap = ShellGapAfter(count); gap > 0; gap = ShellGapAfter(gap)) {
    const std::int64_t budget =
        limits.moves_per_pass >= 0
            ? limits.moves_per_pass
            : count * (1 + 2 * std::bit_width(static_cast<std::uint64_t>(count / gap)));
    std::int64_t moves = 0;
    std::int64_t pass = count / gap >= limits.sort_chains_from ? count : gap;
    if (pass == gap) {
      for (; pass < count && moves <= budget; ++pass) {
        Item picked = std::move(items[pass]);
        std::int64_t hole = pass;
        while (hole >= gap && less(picked, items[hole - gap])) {
          items[hole] = std::move(items[hole - gap]);
          hole -= gap;
          ++moves;
        }
        items[hole] = std::move(picked);
      }
      if (pass == count) continue;
    }
    // Every chain is now an insertion-sorted front and an untouched rest; a stable sort of
    // that gives what the insertions would have.
    for (std::int64_t first = 0; first < gap; ++first) {
      chain.clear();
      for (std::int64_t at = first; at < count; at += gap) chain.push_back(std::move(items[at]));
      stable_sort_chain(chain);
      std::int64_t at = first;
      for (Item& item : chain) {
        items[at] = std::move(item);
        at += gap;
      }
    }
  }
}

// ShellSortBoundedWith a merge sort of the chains: O(n log n) a pass at worst.
template <typename Item, typename Less>
void ShellSortBounded(std::vector<Item>& items, Less less, ShellSortLimits limits = {}) {
  ShellSortBoundedWith(
      items, less,
      [&less](std::vector<Item>& chain) { std::stable_sort(chain.begin(), chain.end(), less); },
      limits);
}

}  // namespace ledgerly
