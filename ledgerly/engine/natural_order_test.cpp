#include "natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "case_folding.h"

namespace ledgerly {
namespace {

struct LessCase {
  std::u16string first;
  std::u16string second;
  bool less;
};

TEST(IsStringLessTest, GivesTheNaturalOrderOfTheTable) {
  const std::vector<LessCase> cases = {
      {u"abc", u"abc", false},
      {u"abc", u"abcd", true},
      {u"abcd", u"abc", false},
      {u"", u"", false},
      {u"", u"a", true},
      {u"a", u"", false},
      {u"a2", u"a10", true},
      {u"a10", u"a2", false},
      {u"x9", u"x10", true},
      {u"a02", u"a2", false},
      {u"a2", u"a02", false},
      {u"a000", u"a0", false},
      {u"a0", u"a000", false},
      {u"a002", u"a01", false},
      {u"a01", u"a002", true},
      {u"ABC", u"abc", false},
      {u"abc", u"ABC", false},
      {u"a01b", u"a1c", true},
      {u"a007x", u"a7y", true},
      {u"x1y", u"x01", false},
      {u"x01", u"x1y", true},
      {u"1.5", u"1.10", true},
      {u"a12345678901234567890", u"a12345678901234567891", true},
      {u"a12345678901234567891", u"a12345678901234567890", false},
      // A digit against a non-digit is a comparison of two characters: '1' before 'b'.
      {u"a1", u"ab", true},
      {u"ab", u"a1", false},
      {u"a - 1,234", u"a - 999", true},
      {u"a - 999", u"a - 1,234", false},
      // A run that is the start of a longer run is the smaller number.
      {u"a12", u"a123", true},
      {u"a123", u"a12", false},
      {u"a10", u"a1", false},
      // Equal runs with the same leading zeros, then the rest decides.
      {u"a007b", u"a007c", true},
      // Case is ignored beyond ASCII too.
      {u"\u00C9t\u00E9", u"\u00E9T\u00C9", false},
      {u"\u00E9T\u00C9", u"\u00C9t\u00E9", false},
      {u"\u03A3", u"\u03C2", false},
      {u"\u03C2", u"\u03A3", false},
      {u"\u212A", u"k", false},
      {u"k", u"\u212A", false},
      // Folded values order the characters: '_' (0x5F) comes before 'a' though after 'A'.
      {u"_", u"A", true},
      {u"A", u"_", false},
  };
  for (const LessCase& c : cases) {
    EXPECT_EQ(IsStringLess(c.first, c.second), c.less)
        << std::string(c.first.begin(), c.first.end()) << " against "
        << std::string(c.second.begin(), c.second.end());
  }
}

TEST(IsNumTest, LooksAtTheFirstCharacterOnly) {
  EXPECT_FALSE(IsNum(u""));
  EXPECT_TRUE(IsNum(u"7x"));
  EXPECT_FALSE(IsNum(u"x7"));
  EXPECT_FALSE(IsNum(u"/"));
  EXPECT_FALSE(IsNum(u":"));
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) EXPECT_TRUE(IsNum(std::u16string(1, digit)));
  EXPECT_FALSE(IsNum(u"\u0660"));  // ARABIC-INDIC DIGIT ZERO is not one of the ten
}

TEST(CaseFoldingTest, IsStableAndNeverTouchesDigits) {
  for (unsigned code = 0; code < 0x10000; ++code) {
    const char16_t c = static_cast<char16_t>(code);
    const char16_t folded = FoldCase(c);
    ASSERT_EQ(FoldCase(folded), folded) << code;
    const bool digit = c >= u'0' && c <= u'9';
    const bool folds_to_digit = folded >= u'0' && folded <= u'9';
    ASSERT_EQ(digit, folds_to_digit) << code;
  }
  EXPECT_EQ(FoldCase(u'A'), u'a');
  EXPECT_EQ(FoldCase(u'\u00DF'), u'\u00DF');  // sharp s folds to "ss" only in full folding
  EXPECT_EQ(FoldCase(u'\u1E9E'), u'\u00DF');
}

// A second, independent statement of the order: a text is a sequence of tokens, folded
// characters and numbers, compared one token after the other. A number sits where the
// digits sit among the characters and numbers compare by value.
using Token =
    std::variant<char16_t, std::u16string>;  // a character, or digits without leading zeros

std::vector<Token> Tokens(const std::u16string& text) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] >= u'0' && text[i] <= u'9') {
      std::size_t end = i;
      while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
      std::size_t first = i;
      while (first < end && text[first] == u'0') ++first;
      tokens.emplace_back(text.substr(first, end - first));
      i = end;
    } else {
      tokens.emplace_back(FoldCase(text[i]));
      ++i;
    }
  }
  return tokens;
}

int CompareTokens(const Token& a, const Token& b) {
  // Numbers rank as the digit characters do among the folded characters.
  const auto rank = [](const Token& t) -> char16_t {
    return std::holds_alternative<char16_t>(t) ? std::get<char16_t>(t) : u'0';
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  if (!std::holds_alternative<std::u16string>(a)) return 0;
  const std::u16string& x = std::get<std::u16string>(a);
  const std::u16string& y = std::get<std::u16string>(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

bool TokenLess(const std::u16string& a, const std::u16string& b) {
  const std::vector<Token> ta = Tokens(a);
  const std::vector<Token> tb = Tokens(b);
  for (std::size_t i = 0; i < ta.size() && i < tb.size(); ++i) {
    const int order = CompareTokens(ta[i], tb[i]);
    if (order != 0) return order < 0;
  }
  return ta.size() < tb.size();
}

std::u16string RandomText(std::mt19937& random) {
  static const std::vector<std::u16string> pieces = {
      u"a", u"A",  u"b",   u"B",      u"0",      u"00",     u"1", u"01",
      u"9", u"10", u"099", u"\u00E9", u"\u00C9", u" ",      u"-", u",",
      u"/", u".",  u"_",   u"\u03A3", u"\u03C2", u"\u212A", u"k"};
  std::u16string text;
  const int count = std::uniform_int_distribution<int>(0, 6)(random);
  for (int i = 0; i < count; ++i) {
    text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
  }
  return text;
}

// The sort relies on this: the order is the token order, so it is a strict weak order whose
// equal classes are exactly the texts with equal tokens.
TEST(IsStringLessTest, AgreesWithTheTokenOrderOnRandomTexts) {
  std::mt19937 random(20261213);
  for (int round = 0; round < 200000; ++round) {
    const std::u16string a = RandomText(random);
    const std::u16string b = RandomText(random);
    ASSERT_EQ(IsStringLess(a, b), TokenLess(a, b))
        << std::string(a.begin(), a.end()) << " against " << std::string(b.begin(), b.end());
  }
}

}  // namespace
}  // namespace ledgerly
