#include "listing_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "entry_lists.h"
#include "natural_order.h"
#include "reference_shell_sort.h"
#include "shell_sort.h"

namespace ledgerly {
namespace {

using testing::LinesOf;
using testing::ListOf;

// `lines` in the order of the plain Shell sort, the reference.
std::vector<std::u16string> ShellSorted(std::vector<std::u16string> lines) {
  ShellSortArray(
      lines, [](const std::u16string& a, const std::u16string& b) { return IsStringLess(a, b); });
  return lines;
}

// `lines` in the order SortCollection gives them.
std::vector<std::u16string> SortedByCollection(const std::vector<std::u16string>& lines) {
  EntryList col = ListOf(lines);
  SortCollection(col);
  return LinesOf(col);
}

TEST(SortCollectionTest, SortsTheExamples) {
  using Lines = std::vector<std::u16string>;
  const std::vector<std::pair<Lines, Lines>> table = {
      {{}, {}},
      {{u"one"}, {u"one"}},
      {{u"c", u"b", u"a"}, {u"a", u"b", u"c"}},
      {{u"x10", u"x9", u"x1"}, {u"x1", u"x9", u"x10"}},
      // The pass with gap 2 carries 'a' ahead of 'A', which counts as equal to it.
      {{u"b", u"A", u"a"}, {u"a", u"A", u"b"}},
      {{u"A", u"a"}, {u"A", u"a"}},
      {{u"a", u"A"}, {u"a", u"A"}},
      {{u"file10.txt", u"file9.txt", u"File1.txt", u"file01.txt"},
       {u"File1.txt", u"file01.txt", u"file9.txt", u"file10.txt"}},
      {{u"a - 999\r\n", u"a - 1,234\r\n"}, {u"a - 1,234\r\n", u"a - 999\r\n"}},
  };
  for (const auto& [before, after] : table) {
    EntryList col = ListOf(before);
    SortCollection(col);
    EXPECT_EQ(LinesOf(col), after);
  }
}

// Names built to collide: the same name in other cases and with other leading zeros, and
// exact copies, so that many lines are equal in natural order without being identical. The
// last stems make lines that the list holds one byte a character and lines it holds as
// UTF-16 collide too: U+00B5 folds to U+03BC, as U+039C does.
std::u16string RandomLine(std::mt19937& random, int variety, const std::u16string& prefix) {
  static const std::vector<std::u16string> stems = {
      u"a",    u"A", u"b",      u"B",      u"Photo ", u"photo ", u"dir/",
      u"DIR/", u"x", u"\u00E9", u"\u00C9", u"\u00B5", u"\u039C", u"\u03BC"};
  static const std::vector<std::u16string> numbers = {u"1",   u"01", u"001", u"2", u"10",
                                                      u"010", u"9",  u"0",   u"00"};
  std::u16string line = prefix;
  const int pieces = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < pieces; ++i) {
    line += stems[random() % std::min<std::size_t>(stems.size(), variety)];
    if (random() % 2) line += numbers[random() % std::min<std::size_t>(numbers.size(), variety)];
  }
  return line + u"\r\n";
}

TEST(SortCollectionTest, GivesTheOrderOfTheReferenceOnRandomLists) {
  std::mt19937 random(42);
  std::vector<int> counts;
  for (int count = 0; count <= 300; count += 1 + count / 10) counts.push_back(count);
  for (int count : {32, 64, 128, 256, 512, 1024}) counts.push_back(count);
  for (int count : counts) {
    for (int variety : {2, 4, 9, 14}) {
      EntryList expected;
      // A shared path as long as several sort steps of the keys.
      const std::u16string prefix = count % 2 ? u"home/user/Pictures/2024/" : u"";
      for (int i = 0; i < count; ++i) expected.Append(RandomLine(random, variety, prefix));
      EntryList col = expected;
      testing::ReferenceShellSort(expected, [](const std::u16string& a, const std::u16string& b) {
        return IsStringLess(a, b);
      });
      SortCollection(col);
      ASSERT_EQ(LinesOf(col), LinesOf(expected)) << count << " lines, variety " << variety;
    }
  }
}

// Long enough for the passes with small gaps to sort their chains by rank directly, with
// more classes than one digit of that sort covers.
TEST(SortCollectionTest, GivesTheOrderOfThePlainSortOnLongLists) {
  std::mt19937 random(5);
  for (int count : {20000, 16384}) {
    std::vector<std::u16string> lines;
    for (int k = 0; k < count; ++k) {
      std::u16string line = random() % 2 ? u"Photo " : u"photo ";
      line += std::u16string(random() % 3, u'0');
      for (char c : std::to_string(random() % 6000)) line += static_cast<char16_t>(c);
      lines.push_back(line + (random() % 2 ? u".JPG" : u".jpg"));
    }
    EXPECT_EQ(SortedByCollection(lines), ShellSorted(lines)) << count;
  }
}

// Shuffled listing lines, all different in natural order, but `pairs` of them changed to
// equal another line: one letter of its name in the other case, or a zero before its number.
std::vector<std::u16string> ListingWithEqualPairs(std::size_t count, std::size_t pairs,
                                                  std::mt19937& random) {
  static const std::vector<std::u16string> albums = {u"Holiday", u"Garden", u"Work", u"Trip"};
  static const std::vector<std::u16string> names = {u"Photo", u"IMG_", u"notes", u"Track "};
  const auto number = [](std::size_t value) {
    std::u16string digits;
    for (char c : std::to_string(value)) digits += static_cast<char16_t>(c);
    return digits;
  };
  std::vector<std::u16string> lines;
  for (std::size_t k = 0; k < count; ++k) {
    // k decides the line, so no two are equal.
    lines.push_back(u"home/dir" + number(k % 7) + u"/" + albums[k / 7 % 4] + u" " +
                    number(2010 + k / 28 % 15) + u"/" + names[k / 420 % 4] + number(k / 1680) +
                    u".jpg - " + number(random() % 5000) + u"\r\n");
  }
  for (std::size_t k = 0; k < pairs; ++k) {
    std::u16string copy = lines[2 * k];
    const std::size_t name = copy.rfind(u'/') + 1;
    if (k % 2 == 0) {
      copy[name] = static_cast<char16_t>(copy[name] ^ 0x20);  // every name starts with a letter
    } else {
      copy.insert(copy.find_first_of(u"0123456789", name), u"0");
    }
    lines[2 * k + 1] = copy;
  }
  std::shuffle(lines.begin(), lines.end(), random);
  return lines;
}

// Many lines with one, a few or 3 % of them equal in pairs, with counts whose gaps all halve
// evenly and counts with odd gaps on the way.
TEST(SortCollectionTest, GivesTheOrderOfThePlainSortOnListingsWithFewEqualPairs) {
  std::mt19937 random(13);
  for (std::size_t count : {16384, 20000}) {
    for (std::size_t pairs : {std::size_t{1}, std::size_t{16}, count * 3 / 100}) {
      const std::vector<std::u16string> lines = ListingWithEqualPairs(count, pairs, random);
      EXPECT_EQ(SortedByCollection(lines), ShellSorted(lines))
          << count << " lines, " << pairs << " pairs";
    }
  }
}

// Large names on the even positions and small ones on the odd, 4096 of them: the gaps keep
// the halves apart until the last pass, the worst case of the procedure.
TEST(SortCollectionTest, GivesTheOrderOfTheReferenceOnItsWorstCase) {
  std::vector<std::u16string> lines;
  for (int k = 0; k < 4096; ++k) {
    const std::u16string number = std::u16string(k % 3, u'0') + static_cast<char16_t>(u'0' + k % 7);
    lines.push_back((k % 2 == 0 ? u"z" : u"a") + std::u16string(k % 5 == 0 ? u"X" : u"x") + number);
  }
  EXPECT_EQ(SortedByCollection(lines), ShellSorted(lines));
}

// The only lines that are equal in natural order without being identical are one held one
// byte a character and one held as UTF-16: their order is still the Shell sort's.
TEST(SortCollectionTest, LinesEqualOnlyAcrossTheirFormsGetTheShellSortsOrder) {
  std::mt19937 random(8);
  std::vector<std::u16string> lines = {u"\u00B5 - 1\r\n", u"\u039C - 1\r\n"};
  for (int k = 0; k < 60; ++k) {
    lines.push_back(u"n" + std::u16string(1, static_cast<char16_t>(u'a' + k % 26)) +
                    std::u16string(static_cast<std::size_t>(k / 26 + 1), u'q'));
  }
  for (int round = 0; round < 40; ++round) {
    std::shuffle(lines.begin(), lines.end(), random);
    ASSERT_EQ(SortedByCollection(lines), ShellSorted(lines)) << round;
  }
}

TEST(SortCollectionTest, KeepsTheOrderOfIdenticalLinesAndAllDistinctLists) {
  std::mt19937 random(3);
  for (int count : {2, 5, 64, 257}) {
    EntryList distinct;  // every line its own class
    EntryList copies;    // classes of identical lines only
    for (int i = 0; i < count; ++i) {
      distinct.Append(u"n" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                      std::u16string(1, static_cast<char16_t>(u'a' + i / 26)));
      copies.Append(std::u16string(1 + random() % 3, u'z'));
    }
    for (EntryList* col : {&distinct, &copies}) {
      EntryList expected = *col;
      testing::ReferenceShellSort(expected, [](const std::u16string& a, const std::u16string& b) {
        return IsStringLess(a, b);
      });
      SortCollection(*col);
      EXPECT_EQ(LinesOf(*col), LinesOf(expected)) << count;
    }
  }
}

}  // namespace
}  // namespace ledgerly
