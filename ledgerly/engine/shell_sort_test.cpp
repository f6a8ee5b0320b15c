#include "shell_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <random>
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
