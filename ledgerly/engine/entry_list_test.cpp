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

constexpr std::size_t kChunk = EntryList::kChunkBytes;

// How a line's characters make the list hold it: one byte a character, or UTF-16.
enum class Form { kAscii, kLatin1, kUtf16 };

// A line of `length` units whose text tells it apart from its neighbours; any character that
// decides its form stands where the seed puts it.
std::u16string LineOf(std::size_t length, int seed, Form form) {
  std::u16string line(length, u'a');
  for (std::size_t k = 0; k < length; ++k) {
    line[k] = static_cast<char16_t>(u'a' + (seed + k) % 26);
  }
  if (length > 0 && form != Form::kAscii) {
    line[static_cast<std::size_t>(seed) % length] = form == Form::kLatin1 ? u'\u00ff' : u'\u0100';
  }
  return line;
}

// Every form in turn, so that lines held as UTF-16 follow lines of odd byte lengths.
std::u16string LineOf(std::size_t length, int seed) {
  return LineOf(length, seed, static_cast<Form>(seed % 3));
}

// Checks every position of `col` against the model, and iteration too.
void ExpectSame(const EntryList& col, const std::deque<std::u16string>& model) {
  ASSERT_EQ(col.Count(), model.size());
  EXPECT_EQ(col.Empty(), model.empty());
  for (std::size_t k = 0; k < model.size(); ++k) {
    const LineText item = col.Item(k + 1);
    ASSERT_EQ(item.ToU16String(), model[k]) << "position " << k + 1;
    ASSERT_EQ(col.Length(k + 1), model[k].size());
    // Held one byte a character exactly when no character lies above U+00FF.
    const bool latin1 = std::all_of(model[k].begin(), model[k].end(),
                                    [](char16_t unit) { return unit <= 0xFF; });
    ASSERT_EQ(item.is_latin1(), latin1 && !model[k].empty()) << "position " << k + 1;
  }
  EXPECT_TRUE(std::equal(col.begin(), col.end(), model.begin(), model.end(),
                         [](LineText item, const std::u16string& line) { return item == line; }));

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
       {u"one\r\n", u"", u"three\r\n", u"", u"\u00e9\U0001F600\r\n", u"caf\u00e9\r\n"}) {
    col.Append(line);
    model.emplace_back(line);
  }
  // Lines given in their one-byte form, the empty one too.
  col.Append(LineText::Latin1("caf\xE9\r\n"));
  model.emplace_back(u"caf\u00E9\r\n");
  col.Append(LineText::Latin1(""));
  model.emplace_back();
  ExpectSame(col, model);
  col.RemoveFirst();
  model.pop_front();
  ExpectSame(col, model);
  col.RemoveFirst(2);
  model.erase(model.begin(), model.begin() + 2);
  ExpectSame(col, model);
  col.RemoveFirst(5);
  ExpectSame(col, {});
  // An emptied list takes lines again.
  col.Append(u"again");
  ExpectSame(col, {u"again"});
}

// Lengths chosen to end exactly at a chunk's end, to miss it by one, to be longer than a
// chunk (several chunks' worth, and one byte more), mixed with empty lines, and UTF-16 lines
// that must start at an even offset right after odd one-byte lines near a chunk's end; all
// read back while the front is removed a few lines at a time.
TEST(EntryListTest, KeepsLinesWholeAcrossChunkBoundaries) {
  struct Line {
    std::size_t length;  // in units: a UTF-16 line takes two bytes for each
    Form form;
  };
  constexpr Form A = Form::kAscii;
  constexpr Form L = Form::kLatin1;
  constexpr Form U = Form::kUtf16;
  const std::vector<std::vector<Line>> cases = {
      {{kChunk, A}},
      {{kChunk - 1, L}, {1, A}, {1, A}},
      {{kChunk - 1, A}, {2, A}, {0, A}, {5, L}},
      {{kChunk / 2, A}, {kChunk / 2, L}, {0, A}, {kChunk / 2 + 1, A}, {3, A}},
      {{10, A}, {kChunk + 1, L}, {0, A}, {7, A}, {kChunk - 8, A}, {9, A}},
      {{0, A}, {3 * kChunk, A}, {4, A}, {2 * kChunk + 5, A}, {0, A}, {kChunk - 5, A}, {1, A}},
      {{kChunk - 3, A}, {0, A}, {0, A}, {4, A}, {0, A}},
      {{kChunk / 2, U}},
      {{kChunk / 2 - 1, U}, {1, U}, {1, U}},
      {{kChunk - 3, A}, {1, U}, {1, A}},      // the UTF-16 line ends the chunk exactly
      {{kChunk - 2, L}, {1, U}, {0, U}, {1, U}},  // it fits, the next does not
      {{kChunk - 1, A}, {1, U}, {3, A}},      // rounded up, it starts at the next chunk
      {{3, A}, {kChunk / 2, U}, {3, L}},      // a whole chunk's worth after an odd line
      {{1, L}, {kChunk, U}, {0, U}, {5, U}, {kChunk / 2 + 1, U}, {1, A}},
  };
  for (const std::vector<Line>& lines : cases) {
    EntryList col;
    std::deque<std::u16string> model;
    int seed = 0;
    for (const Line& line : lines) {
      model.push_back(LineOf(line.length, seed++, line.form));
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
  const LineText first = col.Item(1);
  std::vector<LineText> views;
  std::mt19937 random(11);
  for (int k = 0; k < 3000; ++k) {
    col.Append(LineOf(random() % 400, k));
    views.push_back(col.Item(col.Count()));
  }
  col.Append(LineOf(kChunk + 3, 0));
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
        const LineText viewed = col.Item(order.front() + 1);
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
