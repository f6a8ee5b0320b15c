/*
 * Tests the conversion between UTF-16 units and WTF-8 bytes in both directions, and the text made
 * from those bytes for display. A table of cases pairs each unit sequence with its exact bytes and
 * its shown form, and every case is checked all three ways. A seeded random run checks that any
 * unit sequence, unpaired surrogates included, comes back unchanged. A last test covers bytes that
 * no conversion produces, which decode to U+FFFD.
 */
#include "wtf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ledgerly {
namespace {

// The buffer holds one unit per byte. The writer returns the end of what it wrote, and the string
// is cut back to that length.
std::u16string Display(const std::string& bytes) {
  std::u16string out(bytes.size(), u'\0');
  out.resize(static_cast<std::size_t>(WriteWtf8DisplayText(out.data(), bytes) - out.data()));
  return out;
}

// `what` names the case in failure messages. `shown` is what display gives for `bytes`, which can
// differ from `units`.
struct Wtf8Case {
  const char* what;
  std::u16string units;
  std::string bytes;
  std::u16string shown;
};

// Unpaired surrogates survive the round trip but display as U+FFFD. The five control and separator
// characters in the one case each display as '?'.
TEST(Wtf8Test, CarriesAnyUtf16AndShowsUnpairedSurrogatesAsReplacement) {
  const Wtf8Case cases[] = {
      {"ASCII", u"report.txt", "report.txt", u"report.txt"},
      {"two and three bytes", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
      {"a pair is one four-byte character", u"\U0001F600", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"lone high surrogate", u"a\xD800.txt", "a\xED\xA0\x80.txt", u"a\uFFFD.txt"},
      {"lone low surrogate at the end", u"x\xDFFF", "x\xED\xBF\xBF", u"x\uFFFD"},
      {"low before high is two lone ones", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80",
       u"\uFFFD\uFFFD"},
      {"control characters as on POSIX", u"a\r\n\x7F\x85\u2028b", "a\r\n\x7F\xC2\x85\xE2\x80\xA8" "b",
       u"a?????b"},
      {"the hangul just below the surrogates stays", u"\uD7FF", "\xED\x9F\xBF", u"\uD7FF"},
  };
  for (const Wtf8Case& c : cases) {
    EXPECT_EQ(Wtf8FromUtf16(c.units), c.bytes) << c.what;
    EXPECT_EQ(Utf16FromWtf8(c.bytes), c.units) << c.what;
    EXPECT_EQ(Display(c.bytes), c.shown) << c.what;
  }
}

TEST(Wtf8Test, EveryUnitSequenceComesBackExactly) {
  // Random units drawn mostly around the surrogate range, where the form differs from UTF-8.
  std::mt19937 random(7);
  // Cases 0, 1 and 2 each come up one time in six: high surrogate, low surrogate, ASCII. The
  // default takes 3 to 5, so half the units are any value.
  std::uniform_int_distribution<int> pick(0, 5);
  // The fixed seed makes every run draw the same 2000 sequences of 12 units, so a failure repeats.
  for (int round = 0; round < 2000; ++round) {
    std::u16string units;
    for (int i = 0; i < 12; ++i) {
      switch (pick(random)) {
        // 0xD800 plus a value below 0x400 spans exactly the high surrogates, 0xD800 to 0xDBFF; the
        // next line does the same for the low ones.
        case 0: units.push_back(static_cast<char16_t>(0xD800 + random() % 0x400)); break;
        case 1: units.push_back(static_cast<char16_t>(0xDC00 + random() % 0x400)); break;
        case 2: units.push_back(static_cast<char16_t>(random() % 0x80)); break;
        default: units.push_back(static_cast<char16_t>(random() % 0x10000)); break;
      }
    }
    const std::string bytes = Wtf8FromUtf16(units);
    ASSERT_EQ(Utf16FromWtf8(bytes), units);
    // A name never shows as more units than it has bytes.
    EXPECT_LE(Display(bytes).size(), bytes.size());
  }
}

// The expectations show the counts: the two bytes on the second line give two replacements, while
// the cut-off sequence on the third gives only one.
TEST(Wtf8Test, BytesThatAreNotWtf8BecomeReplacementCharacters) {
  EXPECT_EQ(Utf16FromWtf8("a\x80" "b"), u"a\uFFFD" u"b");
  EXPECT_EQ(Utf16FromWtf8("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf16FromWtf8("x\xE2\x82"), u"x\uFFFD");
}

}  // namespace
}  // namespace ledgerly
