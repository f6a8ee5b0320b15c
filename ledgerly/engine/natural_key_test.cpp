#include "natural_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "natural_order.h"

namespace ledgerly {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// The order of two keys must be the order of their texts, and equal keys equal texts.
void ExpectSameOrder(const std::u16string& a, const std::u16string& b) {
  const std::string key_a = NaturalKey(a);
  const std::string key_b = NaturalKey(b);
  ASSERT_EQ(Sign(key_a.compare(key_b)), Sign(CompareNatural(a, b)))
      << std::string(a.begin(), a.end()) << " against " << std::string(b.begin(), b.end());
}

TEST(NaturalKeyTest, OrdersEveryPairOfSingleCharacters) {
  std::vector<std::u16string> texts;
  for (unsigned code = 0; code < 0x600; ++code) texts.emplace_back(1, static_cast<char16_t>(code));
  for (unsigned code : {0x1E9Eu, 0x212Au, 0xD800u, 0xDFFFu, 0xFF21u, 0xFF41u, 0xFFFFu}) {
    texts.emplace_back(1, static_cast<char16_t>(code));
  }
  for (const std::u16string& a : texts) {
    for (const std::u16string& b : texts) ExpectSameOrder(a, b);
  }
}

TEST(NaturalKeyTest, OrdersNumbersOfAnyLength) {
  const std::vector<std::u16string> texts = {
      u"",
      u"0",
      u"000",
      u"7",
      u"07",
      u"10",
      u"x0y",
      u"x00y",
      u"x1y",
      std::u16string(253, u'9'),
      std::u16string(254, u'1'),
      u"0" + std::u16string(254, u'1'),
      std::u16string(254, u'9'),
      std::u16string(300, u'1'),
      u"1" + std::u16string(300, u'0'),
  };
  for (const std::u16string& a : texts) {
    for (const std::u16string& b : texts) ExpectSameOrder(a, b);
  }
}

TEST(NaturalKeyTest, AgreesWithTheComparisonOnRandomTexts) {
  const std::vector<std::u16string> pieces = {
      u"a",      u"A",      u"z",      u"Z",      u"0",      u"00",     u"1",
      u"01",     u"9",      u"10",     u"099",    u"\u00E9", u"\u00C9", u" ",
      u"-",      u",",      u"/",      u".",      u"_",      u"~",      u"\u007F",
      u"\u0080", u"\u03A3", u"\u03C2", u"\u212A", u"k",      u"\u0000", u"\uFFFF"};
  std::mt19937 random(99);
  const auto text = [&] {
    std::u16string t;
    const int count = static_cast<int>(random() % 7);
    for (int i = 0; i < count; ++i) t += pieces[random() % pieces.size()];
    return t;
  };
  for (int round = 0; round < 100000; ++round) {
    const std::u16string a = text();
    const std::u16string b = text();
    ExpectSameOrder(a, b);
    const std::string key = NaturalKey(a);
    ASSERT_EQ(key.find('\0'), std::string::npos);
    ASSERT_LE(key.size(), MaxNaturalKeyLength(a.size()));
  }
}

// The whole key, read eight bytes at a time by `next` from `rest`.
template <typename Text, typename Next>
std::string ReadWholeKey(Text rest, Next next) {
  std::string read;
  std::uint32_t taken = 0;
  for (;;) {
    const std::uint64_t bytes = next(rest, taken);
    for (int shift = 56; shift >= 0 && ((bytes >> shift) & 0xFF) != 0; shift -= 8) {
      read.push_back(static_cast<char>((bytes >> shift) & 0xFF));
    }
    if ((bytes & 0xFF) == 0) return read;
  }
}

// Read eight bytes at a time, the key is exactly NaturalKey's, whatever the boundaries cut:
// three-byte characters, run lengths of one and of six bytes, digits, zeros at the ends. A
// text held one byte a character gives the same key as its UTF-16 form, including the
// characters below U+0100 that fold to ones above it.
TEST(NaturalKeyTest, ReadEightBytesAtATimeGivesTheWholeKey) {
  std::mt19937 random(3);
  const std::u16string pieces[] = {u"a",      u"Z",      u"/",      u" ",      u"\u00e9",
                                   u"\u00C0", u"\u00B5", u"\u00FF", u"\u007F", u"\u0391",
                                   u"\uFFFF", u"0",      u"00",     u"7",      u"0042",
                                   u"999",    u"."};
  std::vector<std::u16string> texts = {u"", u"0", u"000", u"a000", u"x" + std::u16string(300, u'7'),
                                       std::u16string(254, u'0') + u"1" + std::u16string(600, u'5')};
  for (int k = 0; k < 3000; ++k) {
    std::u16string text;
    const int count = static_cast<int>(random() % 24);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    texts.push_back(text);
  }
  for (const std::u16string& text : texts) {
    const std::string key = NaturalKey(text);
    ASSERT_EQ(ReadWholeKey(std::u16string_view(text), NextNaturalKeyBytes), key)
        << std::string(text.begin(), text.end());
    if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit <= 0xFF; })) {
      const std::string latin1(text.begin(), text.end());
      ASSERT_EQ(ReadWholeKey(std::string_view(latin1), NextNaturalKeyBytesLatin1), key)
          << latin1;
    }
  }
}

}  // namespace
}  // namespace ledgerly
