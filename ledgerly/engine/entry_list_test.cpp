#include "entry_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledgerly {
namespace {

constexpr std::size_t kChunk = EntryList::kChunkUnits;

// A line of `length` units whose text tells it apart from its neighbours.
std::u16string LineOf(std::size_t length, int seed) {
  std::u16string line(length, u'a');
  for (std::size_t k = 0; k < length; ++k) {
    line[k] = static_cast<char16_t>(u'a' + (seed + k) % 26);
  }
  return line;
}

// Checks every position of `col` against the model, and iteration too.
void ExpectSame(const EntryList& col, const std::deque<std::u16string>& model) {
  ASSERT_EQ(col.Count(), model.size());
  EXPECT_EQ(col.Empty(), model.empty());
  for (std::size_t k = 0; k < model.size(); ++k) {
    ASSERT_EQ(col.Item(k + 1), model[k]) << "position " << k + 1;
  }
  const std::vector<std::u16string> iterated(col.begin(), col.end());
  EXPECT_TRUE(std::equal(iterated.begin(), iterated.end(), model.begin(), model.end()));

  // The text of all lines together, and of every run of up to three lines.
  std::u16string all;
  for (const std::u16string& line : model) all += line;
  std::u16string text;
  col.AppendTextTo(text, 1, col.Count());
  ASSERT_EQ(text, all);
  for (std::size_t first = 0; first < model.size(); ++first) {
    for (std::size_t count = 1; count <= 3 && first + count <= model.size(); ++count) {
      std::u16string expected(1, u'|');
      for (std::size_t k = first; k < first + count; ++k) expected += model[k];
      text.assign(1, u'|');
      col.AppendTextTo(text, first + 1, count);
      ASSERT_EQ(text, expected) << first << " " << count;
    }
  }
}

TEST(EntryListTest, AppendsReadsAndRemovesAtTheFront) {
  EntryList col;
  std::deque<std::u16string> model;
  ExpectSame(col, model);
  for (const std::u16string_view line :
       {u"one\r\n", u"", u"three\r\n", u"", u"\u00e9\U0001F600\r\n"}) {
    col.Append(line);
    model.emplace_back(line);
  }
  ExpectSame(col, model);
  col.RemoveFirst();
  model.pop_front();
  ExpectSame(col, model);
  col.RemoveFirst(2);
  model.erase(model.begin(), model.begin() + 2);
  ExpectSame(col, model);
  col.RemoveFirst(2);
  ExpectSame(col, {});
  // An emptied list takes lines again.
  col.Append(u"again");
  ExpectSame(col, {u"again"});
}

// Lengths chosen to end exactly at a chunk's end, to miss it by one, to be longer than a
// chunk (several chunks' worth, and one unit more), mixed with empty lines, all read back
// while the front is removed a few lines at a time.
TEST(EntryListTest, KeepsLinesWholeAcrossChunkBoundaries) {
  const std::vector<std::vector<std::size_t>> cases = {
      {kChunk},
      {kChunk - 1, 1, 1},
      {kChunk - 1, 2, 0, 5},
      {kChunk / 2, kChunk / 2, 0, kChunk / 2 + 1, 3},
      {10, kChunk + 1, 0, 7, kChunk - 8, 9},
      {0, 3 * kChunk, 4, 2 * kChunk + 5, 0, kChunk - 5, 1},
      {kChunk - 3, 0, 0, 4, 0},
  };
  for (const std::vector<std::size_t>& lengths : cases) {
    EntryList col;
    std::deque<std::u16string> model;
    int seed = 0;
    for (std::size_t length : lengths) {
      model.push_back(LineOf(length, seed++));
      col.Append(model.back());
    }
    ExpectSame(col, model);
    while (!model.empty()) {
      const std::size_t count = std::min<std::size_t>(2, model.size());
      col.RemoveFirst(count);
      model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(count));
      ExpectSame(col, model);
      // Appending after removal reuses nothing that is still shown.
      if (model.size() == 1) {
        model.push_back(LineOf(kChunk / 3, seed++));
        col.Append(model.back());
        ExpectSame(col, model);
      }
    }
  }
}

TEST(EntryListTest, ViewsStayValidWhileAppending) {
  EntryList col;
  col.Append(u"first line\r\n");
  const std::u16string_view first = col.Item(1);
  std::vector<std::u16string_view> views;
  std::mt19937 random(11);
  for (int k = 0; k < 3000; ++k) {
    col.Append(LineOf(random() % 400, k));
    views.push_back(col.Item(col.Count()));
  }
  col.Append(LineOf(2 * kChunk + 3, 1));
  EXPECT_EQ(first, u"first line\r\n");
  for (std::size_t k = 0; k < views.size(); ++k) {
    ASSERT_EQ(views[k].data(), col.Item(k + 2).data());
    ASSERT_EQ(views[k], col.Item(k + 2));
  }
}

// Random appends and removals against a plain model; under the address sanitizer this
// also shows that freed chunks are never read.
TEST(EntryListTest, MatchesAPlainListUnderRandomUse) {
  std::mt19937 random(5);
  EntryList col;
  std::deque<std::u16string> model;
  for (int step = 0; step < 4000; ++step) {
    const unsigned pick = random() % 10;
    if (pick < 6) {
      const std::size_t length = random() % 7 == 0 ? random() % (kChunk + 50) : random() % 90;
      model.push_back(LineOf(length, step));
      col.Append(model.back());
    } else if (!model.empty()) {
      const std::size_t count = 1 + random() % std::min<std::size_t>(model.size(), 5);
      col.RemoveFirst(count);
      model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(count));
    }
    if (step % 97 == 0) ExpectSame(col, model);
  }
  ExpectSame(col, model);
}

// Reordering moves no text: views stay valid, and the reordered list then appends, removes,
// reorders again and frees its chunks (each when its last line goes) as a plain list would
// behave; the address sanitizer sees any read of a freed chunk.
TEST(EntryListTest, ReorderedListsMatchAPlainListUnderRandomUse) {
  std::mt19937 random(17);
  const auto random_length = [&random] {
    return random() % 40 == 0 ? random() % (kChunk + 50) : random() % 90;
  };
  for (int round = 0; round < 16; ++round) {
    EntryList col;
    std::deque<std::u16string> model;
    const int lines = 1 + static_cast<int>(random() % 300);
    for (int k = 0; k < lines; ++k) {
      const std::size_t length = random_length();
      model.push_back(LineOf(length, k));
      col.Append(model.back());
    }
    if (round % 2 == 1) {  // a list whose front has gone already
      const std::size_t gone = random() % model.size();
      col.RemoveFirst(gone);
      model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(gone));
    }
    for (int step = 0; step < 60 && !model.empty(); ++step) {
      const unsigned pick = random() % 10;
      if (pick < 2) {
        std::vector<std::uint32_t> order(model.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
        std::shuffle(order.begin(), order.end(), random);
        const std::u16string_view viewed = col.Item(order.front() + 1);
        std::deque<std::u16string> reordered;
        for (const std::uint32_t k : order) reordered.push_back(model[k]);
        col.Reorder(order);
        model = std::move(reordered);
        ASSERT_EQ(col.Item(1).data(), viewed.data());
      } else if (pick < 5) {
        model.push_back(LineOf(random_length(), 1000 + step));
        col.Append(model.back());
      } else {
        const std::size_t count = 1 + random() % std::min<std::size_t>(model.size(), 40);
        col.RemoveFirst(count);
        model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(count));
      }
      if (step % 4 == 0) ExpectSame(col, model);
    }
    ExpectSame(col, model);
  }
}

TEST(EntryListTest, CopiesAndMovesHoldTheSameLines) {
  EntryList col;
  std::deque<std::u16string> model;
  for (int k = 0; k < 50; ++k) {
    model.push_back(LineOf(k % 3 == 0 ? kChunk / 7 : k, k));
    col.Append(model.back());
  }
  col.RemoveFirst(10);
  model.erase(model.begin(), model.begin() + 10);

  EntryList copy = col;
  ExpectSame(copy, model);
  copy.Append(u"only in the copy");
  ExpectSame(col, model);

  EntryList moved = std::move(copy);
  model.push_back(u"only in the copy");
  ExpectSame(moved, model);
  moved = col;
  model.pop_back();
  ExpectSame(moved, model);
}

}  // namespace
}  // namespace ledgerly
