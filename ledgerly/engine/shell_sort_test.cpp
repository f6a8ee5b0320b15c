#include "shell_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace ledgerly {
namespace {

TEST(ShellGapTest, HalvesAndRoundsHalvesToEven) {
  EXPECT_EQ(ShellGapAfter(1), 0);
  EXPECT_EQ(ShellGapAfter(2), 1);
  EXPECT_EQ(ShellGapAfter(3), 2);
  EXPECT_EQ(ShellGapAfter(5), 2);
  EXPECT_EQ(ShellGapAfter(7), 4);
  EXPECT_EQ(ShellGapAfter(1953), 976);
}

TEST(ShellGapTest, GivesTheSequencesOfTheTable) {
  using Gaps = std::vector<std::int64_t>;
  const std::vector<std::pair<std::vector<std::int64_t>, Gaps>> table = {
      {{0, 1}, {}},
      {{2}, {1}},
      {{3, 4, 5}, {2, 1}},
      {{6}, {3, 2, 1}},
      {{7, 8, 9}, {4, 2, 1}},
      {{10}, {5, 2, 1}},
      {{11, 12, 13}, {6, 3, 2, 1}},
      {{14}, {7, 4, 2, 1}},
      {{15, 16, 17}, {8, 4, 2, 1}},
      {{18}, {9, 4, 2, 1}},
      {{19, 20}, {10, 5, 2, 1}},
      {{100}, {50, 25, 12, 6, 3, 2, 1}},
      {{1000}, {500, 250, 125, 62, 31, 16, 8, 4, 2, 1}},
  };
  for (const auto& [counts, gaps] : table) {
    for (std::int64_t count : counts) EXPECT_EQ(ShellGaps(count), gaps) << count;
  }
}

// An item is its sort value in the high half and where it started in the low half, so
// that a result shows which of the equal items went where.
using Tagged = std::uint64_t;

bool ValueLess(Tagged a, Tagged b) { return (a >> 32) < (b >> 32); }

std::vector<Tagged> Tag(const std::vector<std::uint32_t>& values) {
  std::vector<Tagged> items;
  for (std::size_t k = 0; k < values.size(); ++k) {
    items.push_back((Tagged{values[k]} << 32) | k);
  }
  return items;
}

// Large values on the even positions and small ones on the odd: with a count that is a
// power of two the gaps never mix the two halves before the last pass.
std::vector<std::uint32_t> Interleaved(std::size_t count, std::mt19937& random) {
  std::vector<std::uint32_t> values(count);
  for (std::size_t k = 0; k < count; ++k) {
    values[k] = static_cast<std::uint32_t>(random() % 8 + (k % 2 == 0 ? 100 : 0));
  }
  return values;
}

TEST(ShellSortBoundedTest, GivesTheResultOfThePlainPassesWhateverTheBudget) {
  std::mt19937 random(11);
  for (std::size_t count : {0, 1, 2, 3, 5, 17, 64, 100, 256, 1000, 1024, 4096}) {
    for (int shape = 0; shape < 3; ++shape) {
      std::vector<std::uint32_t> values;
      if (shape == 2) {
        values = Interleaved(count, random);
      } else {
        for (std::size_t k = 0; k < count; ++k) {
          values.push_back(static_cast<std::uint32_t>(random() % (shape == 0 ? 4 : count + 1)));
        }
      }
      std::vector<Tagged> expected = Tag(values);
      ShellSortArray(expected, ValueLess);
      // -1: the default budget; 0: every pass finishes by sorting its chains; and chains of
      // 16 or more sorted at once.
      for (const ShellSortLimits limits :
           {ShellSortLimits{}, ShellSortLimits{0}, ShellSortLimits{7}, ShellSortLimits{-1, 16}}) {
        std::vector<Tagged> items = Tag(values);
        ShellSortBounded(items, ValueLess, limits);
        ASSERT_EQ(items, expected)
            << count << " items, shape " << shape << ", budget " << limits.moves_per_pass
            << ", direct from " << limits.sort_chains_from;
      }
    }
  }
}

}  // namespace
}  // namespace ledgerly
