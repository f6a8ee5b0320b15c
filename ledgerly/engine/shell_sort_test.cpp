#include "shell_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "entry_list.h"
#include "entry_lists.h"
#include "natural_order.h"
#include "reference_shell_sort.h"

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

// All different but `pairs` values that a second item takes too.
std::vector<std::uint32_t> DistinctWithPairs(std::size_t count, std::size_t pairs,
                                             std::mt19937& random) {
  std::vector<std::uint32_t> values(count);
  for (std::size_t k = 0; k < count; ++k) values[k] = static_cast<std::uint32_t>(k);
  std::shuffle(values.begin(), values.end(), random);
  for (std::size_t k = 0; k + 1 < count && k < 2 * pairs; k += 2) values[k + 1] = values[k];
  std::shuffle(values.begin(), values.end(), random);
  return values;
}

// The items of `values`, by where they started, in the order SortCollection's way finds:
// ascending by value, equal items shuffled, then the ranges of equal items given as runs put
// in order, except those of `left_out` values.
std::vector<std::uint32_t> OrderedByRuns(const std::vector<std::uint32_t>& values,
                                         std::mt19937& random,
                                         const std::vector<std::uint32_t>& left_out = {}) {
  std::vector<std::uint32_t> order(values.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
  std::shuffle(order.begin(), order.end(), random);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
  std::vector<EqualRun> runs;
  for (std::uint32_t begin = 0, end; begin < order.size(); begin = end) {
    for (end = begin + 1; end < order.size() && values[order[end]] == values[order[begin]];) {
      ++end;
    }
    const bool left =
        std::find(left_out.begin(), left_out.end(), values[order[begin]]) != left_out.end();
    if (end - begin > 1 && !left) runs.push_back({begin, end});
  }
  OrderEqualRunsAsShellSort(order, runs);
  return order;
}

// Where the items of `values` started, in the order of the plain passes.
std::vector<std::uint32_t> OrderedByPasses(const std::vector<std::uint32_t>& values) {
  std::vector<Tagged> items = Tag(values);
  ShellSortArray(items, ValueLess);
  std::vector<std::uint32_t> order;
  for (Tagged item : items) order.push_back(static_cast<std::uint32_t>(item));
  return order;
}

TEST(OrderEqualRunsAsShellSortTest, GivesTheOrderOfThePlainPasses) {
  std::mt19937 random(11);
  // Counts with gaps that all halve evenly and counts with odd gaps on the way.
  for (std::size_t count : {0, 1, 2, 3, 5, 6, 17, 64, 100, 256, 1000, 1024, 4096, 30000, 32768}) {
    // Few values (classes long enough for the radix sort of a run), many values, the worst
    // case of the gaps, and all different but for one, 30 and 3 % pairs.
    std::vector<std::vector<std::uint32_t>> shapes;
    for (std::uint32_t spread : {4u, static_cast<std::uint32_t>(count + 1)}) {
      std::vector<std::uint32_t> values;
      for (std::size_t k = 0; k < count; ++k) values.push_back(random() % spread);
      shapes.push_back(values);
    }
    // The plain passes take quadratic time on the worst case: not too many items.
    if (count <= 4096) shapes.push_back(Interleaved(count, random));
    for (std::size_t pairs : {std::size_t{1}, std::size_t{30}, count * 3 / 100}) {
      shapes.push_back(DistinctWithPairs(count, pairs, random));
    }
    for (std::size_t shape = 0; shape < shapes.size(); ++shape) {
      ASSERT_EQ(OrderedByRuns(shapes[shape], random), OrderedByPasses(shapes[shape]))
          << count << " items, shape " << shape;
    }
  }
}

// Which of the items of a range left out lands where changes nothing for the runs: whatever
// order those items are in, the runs get the order of the passes.
TEST(OrderEqualRunsAsShellSortTest, LeavesRangesOutsideTheRunsAsTheyAre) {
  std::mt19937 random(12);
  for (std::size_t count : {9, 100, 1000, 4096}) {
    std::vector<std::uint32_t> values;
    for (std::size_t k = 0; k < count; ++k) values.push_back(random() % 10);
    const std::vector<std::uint32_t> left_out = {0, 3, 7};
    const std::vector<std::uint32_t> expected = OrderedByPasses(values);
    for (int round = 0; round < 3; ++round) {
      const std::vector<std::uint32_t> order = OrderedByRuns(values, random, left_out);
      ASSERT_EQ(order.size(), expected.size());
      for (std::size_t k = 0; k < order.size(); ++k) {
        // Every item lies in its value's range, and only a left-out value's items may differ.
        ASSERT_EQ(values[order[k]], values[expected[k]]) << count << " items, at " << k;
        const bool left =
            std::find(left_out.begin(), left_out.end(), values[order[k]]) != left_out.end();
        if (!left) {
          EXPECT_EQ(order[k], expected[k]) << count << " items, at " << k;
        }
      }
    }
  }
}

using testing::LinesOf;
using testing::ListOf;

using Comparison = std::pair<std::u16string, std::u16string>;

// Sorts with the reference and records every comparison as (picked, other).
std::vector<Comparison> ReferenceTrace(EntryList& col) {
  std::vector<Comparison> trace;
  testing::ReferenceShellSort(col, [&](const std::u16string& a, const std::u16string& b) {
    trace.emplace_back(a, b);
    return IsStringLess(a, b);
  });
  return trace;
}

TEST(ReferenceShellSortTest, ComparesInTheOrderOfTheProcedure) {
  EntryList col = ListOf({u"c", u"b", u"a"});
  EXPECT_EQ(ReferenceTrace(col),
            (std::vector<Comparison>{{u"a", u"c"}, {u"b", u"a"}, {u"c", u"b"}}));
  EXPECT_EQ(LinesOf(col), (std::vector<std::u16string>{u"a", u"b", u"c"}));

  for (const auto& [before, after] :
       std::vector<std::pair<std::vector<std::u16string>, std::vector<std::u16string>>>{
           {{u"b", u"a"}, {u"a", u"b"}}, {{u"a", u"b"}, {u"a", u"b"}}}) {
    EntryList two = ListOf(before);
    EXPECT_EQ(ReferenceTrace(two), (std::vector<Comparison>{{before[1], before[0]}}));
    EXPECT_EQ(LinesOf(two), after);
  }

  for (const std::vector<std::u16string>& lines :
       std::vector<std::vector<std::u16string>>{{}, {u"only"}}) {
    EntryList col_small = ListOf(lines);
    EXPECT_TRUE(ReferenceTrace(col_small).empty());
    EXPECT_EQ(LinesOf(col_small), lines);
  }
}

// The array form must ask the same questions in the same order as the list form.
TEST(ShellSortArrayTest, MakesTheSameComparisonsAsTheListForm) {
  std::mt19937 random(7);
  for (int count : {0, 1, 2, 3, 7, 16, 33, 100}) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) {
      lines.push_back(std::u16string(1, static_cast<char16_t>(u'a' + random() % 5)) +
                      static_cast<char16_t>(u'A' + random() % 3));
    }
    EntryList col = ListOf(lines);
    const std::vector<Comparison> expected = ReferenceTrace(col);
    std::vector<Comparison> trace;
    ShellSortArray(lines, [&](const std::u16string& a, const std::u16string& b) {
      trace.emplace_back(a, b);
      return IsStringLess(a, b);
    });
    EXPECT_EQ(trace, expected) << count;
    EXPECT_EQ(lines, LinesOf(col)) << count;
  }
}

}  // namespace
}  // namespace ledgerly
