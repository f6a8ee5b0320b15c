/*
 * Checks ToUtf8 against hand-written UTF-8 bytes, and checks WriteLatin1AsUtf8 against ToUtf8 of
 * the same characters held as UTF-16.
 */
#include "utf8_output.h"

#include <gtest/gtest.h>

#include <string>

#include "display_text.h"

namespace ledgerly {
namespace {

TEST(Utf8OutputTest, ToUtf8EncodesAndReplacesLoneSurrogates) {
  EXPECT_EQ(ToUtf8(u"r\u00E9sum\u00E9 \u20AC \U0001F600"),
            "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
  EXPECT_EQ(ToUtf8(u"a\r\n"), "a\r\n");
  // A high surrogate followed by a plain unit, a low one with no high before it, and a high one at
  // the end each become EF BF BD, and the units beside them stay as they are.
  const std::u16string lone_high = {u'a', char16_t(0xD83D), u'b'};
  const std::u16string lone_low = {char16_t(0xDE00), u'c'};
  const std::u16string high_at_end = {u'd', char16_t(0xD83D)};
  EXPECT_EQ(ToUtf8(lone_high),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(ToUtf8(lone_low),
            "\xEF\xBF\xBD"
            "c");
  EXPECT_EQ(ToUtf8(high_at_end), "d\xEF\xBF\xBD");
}

TEST(Utf8OutputTest, Latin1TextEncodesAsItsUtf16FormDoes) {
  std::string latin1;
  std::u16string utf16;
  for (int c = 1; c < 0x100; ++c) {
    latin1.push_back(static_cast<char>(c));
    utf16.push_back(static_cast<char16_t>(c));
  }
  const auto encoded = [](const std::string& text) {
    // Two bytes for each Latin-1 byte is the room WriteLatin1AsUtf8 needs (for example, E9 becomes
    // C3 A9). The string is then cut to the end it returns.
    std::string out(2 * text.size(), '\0');
    out.resize(static_cast<std::size_t>(WriteLatin1AsUtf8(out.data(), text) - out.data()));
    return out;
  };
  EXPECT_EQ(encoded(latin1), ToUtf8(utf16));
  // One character above ASCII anywhere in texts around the eight- and sixteen-byte steps.
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, 'a');
      text[at] = '\xE9';
      std::u16string wide(length, u'a');
      wide[at] = u'\u00E9';
      ASSERT_EQ(encoded(text), ToUtf8(wide)) << length << " " << at;
    }
  }
}

TEST(Utf8OutputTest, DecodingThenEncodingGivesTheValidBytesBack) {
  const std::string valid = "d\xC3\xA9j\xC3\xA0 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xB5.txt";
  // Valid UTF-8 turned into display text and back must come out byte for byte the same.
  EXPECT_EQ(ToUtf8(DisplayText(valid)), valid);
}

}  // namespace
}  // namespace ledgerly
