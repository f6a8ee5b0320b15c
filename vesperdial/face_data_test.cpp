/*
 * Checks the face data on its own: the byte-to-glyph mapping at both ends of each range and at the
 * bytes just beside them, the glyph table's unused low bits, the bitmap header with its colour
 * table, and the empty starting texts.
 */
#include "face_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vesperdial {
namespace {

TEST(GlyphForByte, MapsDigitsLettersAndSigns) {
  const struct {
    unsigned char byte;
    int glyph;
  } cases[] = {
      {'0', 0},         {'9', 9},        {'A', 10},       {'Z', 35},        {'a', 10},
      {'z', 35},        {'m', 22},       {'.', 36},       {',', 37},        {':', 38},
      {'(', 39},        {')', 40},       {'=', 41},       {'-', 42},        {169, 43},
      {'&', 44},        {'/', 45},       {' ', kNoGlyph}, {0xE9, kNoGlyph}, {0xA8, kNoGlyph},
      {0xAA, kNoGlyph}, {'@', kNoGlyph}, {'[', kNoGlyph}, {'`', kNoGlyph},  {'{', kNoGlyph},
      {0, kNoGlyph},    {255, kNoGlyph},
  };
  // The byte is streamed as an int so that a failing byte such as 0xE9 prints as a number.
  for (const auto& c : cases) EXPECT_EQ(GlyphForByte(c.byte), c.glyph) << "byte " << int{c.byte};
}

TEST(GlyphTable, KeepsBitsOneAndZeroClear) {
  // DrawGlyph reads only bits 7 down to 2 (0x80 >> j for six columns), so a set low bit would be
  // silently ignored; the test keeps the table free of such bits.
  for (std::size_t i = 0; i < GlyphTable.size(); ++i) EXPECT_EQ(GlyphTable[i] & 0x03, 0) << i;
}

TEST(FaceBitmapInfo, DescribesATopDownEightBitBufferWithSixteenColours) {
  const BitmapInfoHeader& h = FaceBitmapInfo.header;
  EXPECT_EQ(h.header_size, 40u);
  EXPECT_EQ(h.width, 256);
  EXPECT_EQ(h.height, -60);
  EXPECT_EQ(h.planes, 1);
  EXPECT_EQ(h.bits_per_pixel, 8);
  EXPECT_EQ(h.compression, 0u);
  EXPECT_EQ(h.image_size, 0u);
  EXPECT_EQ(h.x_pixels_per_metre, 100);
  EXPECT_EQ(h.y_pixels_per_metre, 100);
  EXPECT_EQ(h.colours_used, 16u);
  EXPECT_EQ(h.colours_important, 16u);
  // 40 header bytes plus sixteen 4-byte colour entries, with no padding between the two parts.
  EXPECT_EQ(sizeof(IndexBitmapInfo), 40u + 16 * 4);
  EXPECT_EQ(FaceBitmapInfo.colours, FacePalette);
}

TEST(FaceTexts, StartEmptyAndConstantsHoldTheirText) {
  const FaceTexts texts;
  EXPECT_EQ(texts.HourText[0], '\0');
  EXPECT_EQ(texts.MinuteText[0], '\0');
  EXPECT_EQ(texts.SecondText[0], '\0');
  EXPECT_EQ(texts.DateText[0], '\0');
  EXPECT_STREQ(ColonText, ":");
  EXPECT_STREQ(CreditText, "BY KV & ZAVIK");
  EXPECT_EQ(std::strlen(CreditText), 13u);
}

}  // namespace
}  // namespace vesperdial
