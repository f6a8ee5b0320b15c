/*
 * Tries every length from 0 to 40. That range crosses the eight- and sixteen-unit vector steps,
 * the scalar tails after them, and the case with no vector step at all.
 */
#include "latin1_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ledgerly {
namespace {

// Every length around the sixteen-at-a-time steps, and the deciding unit at every place.
TEST(Latin1TextTest, FitsExactlyWhenNoUnitLiesAboveFF) {
  for (std::size_t length = 0; length <= 40; ++length) {
    std::u16string text(length, u'\u00FF');
    EXPECT_TRUE(FitsLatin1(text)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      // A unit just above 0xFF, one whose low byte is zero, and a surrogate, each tried at every
      // position.
      for (const char16_t wide : {char16_t{0x100}, char16_t{0xFF00}, char16_t{0xD83D}}) {
        text[at] = wide;
        ASSERT_FALSE(FitsLatin1(text)) << length << " " << at;
      }
      text[at] = u'\u00FF';
    }
  }
}

TEST(Latin1TextTest, NarrowingThenWideningGivesTheTextBack) {
  for (std::size_t length = 0; length <= 40; ++length) {
    std::u16string text;
    // (k * 37 + 1) % 256 spreads the values over the whole byte range, including those above 0x7F.
    for (std::size_t k = 0; k < length; ++k) text.push_back(static_cast<char16_t>((k * 37 + 1) % 256));
    std::string narrow(length, '\0');
    NarrowToLatin1(text, narrow.data());
    for (std::size_t k = 0; k < length; ++k) {
      ASSERT_EQ(static_cast<unsigned char>(narrow[k]), text[k]) << length << " " << k;
    }
    // One sentinel unit past the end shows that widening writes exactly `length` units and no
    // more.
    std::u16string wide(length + 1, u'|');
    EXPECT_EQ(WidenLatin1(narrow, wide.data()), wide.data() + length);
    EXPECT_EQ(wide, text + u'|') << length;
  }
}

}  // namespace
}  // namespace ledgerly
