#include "face_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vesperdial {
namespace {

IndexBuffer Noise() {
  IndexBuffer bits{};
  std::uint32_t seed = kNoiseSeedStart;
  for (std::uint8_t& pixel : bits) pixel = static_cast<std::uint8_t>(NextNoise(seed));
  return bits;
}

std::uint8_t At(const IndexBuffer& bits, int x, int y) { return bits[y * kBufferWidth + x]; }

void SetText(std::array<char, 20>& field, const char* text) {
  field.fill(0);
  std::memcpy(field.data(), text, std::strlen(text));
}

TEST(NextNoise, GivesTheSameTextureInEveryFrame) {
  const std::uint8_t row0[] = {1, 4, 5, 4, 0, 3, 5, 6, 3, 0, 2, 5, 3, 1, 2, 5};
  const std::uint8_t row1[] = {4, 4, 5, 3, 4, 5, 5, 4};
  ClockFace face;
  MakeClockFace(face);
  for (int frame = 0; frame < 3; ++frame) {
    face.texts.SecondText = {static_cast<char>('0' + frame), '0', 0};  // a text away from rows 0-1
    RenderFrame(face);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(At(face.IndexBits, x, 0), row0[x]) << frame << ":" << x;
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(face.IndexBits, x, 1), row1[x]) << frame << ":" << x;
  }
  std::uint32_t seed = 0xFFFFFFFFu;  // the step wraps around and stays within 0..6
  for (int i = 0; i < 100000; ++i) ASSERT_LE(NextNoise(seed), 6u);
}

TEST(BuildShadowPalette, DerivesTheDarkenedTonesOfTheTable) {
  Palette palette = FacePalette;
  for (int k = 7; k <= 13; ++k) EXPECT_EQ(palette[k], (RgbQuad{0, 0, 0, 0})) << k;
  BuildShadowPalette(palette);
  const RgbQuad shadowed[] = {{100, 125, 108, 0}, {108, 125, 100, 0}, {100, 116, 116, 0},
                              {105, 125, 98, 0},  {108, 116, 100, 0}, {102, 116, 100, 0},
                              {100, 128, 108, 0}};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(palette[7 + k], shadowed[k]) << k;
  for (int k : {0, 6, 14, 15}) EXPECT_EQ(palette[k], FacePalette[k]) << k;
  Palette dark{};  // channels below 40 floor at 0
  dark[0] = {39, 40, 41, 0};
  BuildShadowPalette(dark);
  EXPECT_EQ(dark[7], (RgbQuad{0, 0, 1, 0}));
}

TEST(DrawGlyph, DotsAndShadowsFollowTheFootprints) {
  // "1": rows 10 30 10 10 10 10 10, so column 3 in every row and column 2 in row 1.
  const int glyph = GlyphForByte('1');
  {
    IndexBuffer bits = Noise();
    const IndexBuffer noise = bits;
    DrawSmallGlyph(bits, 10, 20, glyph);
    EXPECT_EQ(At(bits, 13, 20), kDotIndex);
    EXPECT_EQ(At(bits, 12, 21), kDotIndex);
    EXPECT_EQ(At(bits, 15, 22), At(noise, 15, 22) + 7);  // shadow of (13, 20)
    EXPECT_EQ(At(bits, 13, 22), kDotIndex);              // a shadow on a dot leaves it black
    EXPECT_EQ(At(bits, 10, 20), At(noise, 10, 20));
    EXPECT_EQ(At(bits, 15, 28), At(noise, 15, 28) + 7);  // bottom row of the 8 x 9 cell
  }
  {
    IndexBuffer bits = Noise();
    const IndexBuffer noise = bits;
    DrawLargeGlyph(bits, 10, 20, glyph);
    for (int y : {20, 21})
      for (int x : {19, 20}) EXPECT_EQ(At(bits, x, y), kDotIndex) << x << "," << y;
    EXPECT_EQ(At(bits, 21, 20), At(noise, 21, 20));  // a one-pixel gap to the next dot
    EXPECT_EQ(At(bits, 22, 23), At(noise, 22, 23) + 7);
    EXPECT_EQ(At(bits, 19, 22), At(noise, 19, 22));  // the gap row between two dots
    EXPECT_EQ(At(bits, 21, 22), At(noise, 21, 22) + 7);
    EXPECT_EQ(At(bits, 22, 41), At(noise, 22, 41) + 7);  // bottom row 21 of the cell
  }
}

TEST(DrawGlyph, APixelUnderTwoShadowsIsDarkenedOnce) {
  // "-" is six dots in a row: the shadows of neighbouring large dots overlap in one column.
  IndexBuffer bits = Noise();
  const IndexBuffer noise = bits;
  DrawSmallGlyph(bits, 0, 10, GlyphForByte('-'));
  DrawSmallGlyph(bits, 0, 10, GlyphForByte('-'));  // every shadow pixel now shaded twice
  for (int x = 2; x < 8; ++x) EXPECT_EQ(At(bits, x, 15), At(noise, x, 15) + 7) << x;
  // Two large dashes one column apart: their shadows overlap in every third column of row 11.
  IndexBuffer large = Noise();
  DrawLargeGlyph(large, 0, 0, GlyphForByte('-'));
  DrawLargeGlyph(large, 1, 0, GlyphForByte('-'));
  for (int x = 0; x < 24; ++x) {
    const int shade = x >= 2 && x <= 19 ? 7 : 0;
    EXPECT_EQ(At(large, x, 11), At(noise, x, 11) + shade) << x;
  }
}

TEST(DrawGlyphString, SmallLettersDrawCapitalsAndByte169TheCopyrightSign) {
  const struct {
    const char* text;
    const char* same;
  } cases[] = {{"dec", "DEC"},
               {"\xA9", nullptr},
               {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}};
  for (const auto& c : cases) {
    IndexBuffer drawn = Noise();
    DrawGlyphString(drawn, 0, 0, SizeSmall, c.text);
    IndexBuffer expected = Noise();
    if (c.same != nullptr) {
      DrawGlyphString(expected, 0, 0, SizeSmall, c.same);
    } else {
      DrawSmallGlyph(expected, 0, 0, 43);
    }
    EXPECT_EQ(drawn, expected) << c.text;
    EXPECT_NE(drawn, Noise()) << c.text;
  }
}

TEST(DrawGlyphString, ABlankByteLeavesAFullEmptyCell) {
  for (const GlyphSize size : {SizeSmall, SizeLarge}) {
    const int advance = size == SizeSmall ? 8 : 22;
    for (const char* blank : {" ", "\xE9", "\xA3", "?"}) {
      const std::string text = std::string("1") + blank + "1";
      IndexBuffer drawn = Noise();
      DrawGlyphString(drawn, 0, 10, size, text.c_str());
      IndexBuffer expected = Noise();
      if (size == SizeSmall) {
        DrawSmallGlyph(expected, 0, 10, 1);
        DrawSmallGlyph(expected, 2 * advance, 10, 1);
      } else {
        DrawLargeGlyph(expected, 0, 10, 1);
        DrawLargeGlyph(expected, 2 * advance, 10, 1);
      }
      EXPECT_EQ(drawn, expected) << size << " " << text;
    }
  }
}

TEST(DrawGlyphString, AnEmptyTextDrawsNothing) {
  IndexBuffer bits = Noise();
  DrawGlyphString(bits, 40, 10, SizeLarge, "");
  DrawGlyphString(bits, 40, 10, SizeSmall, "");
  EXPECT_EQ(bits, Noise());
}

TEST(DrawGlyphString, ALongestDateStaysInsideTheBuffer) {
  // 19 cells of "8" at (33, 34) end at column 184; nothing lands past it or in another row.
  IndexBuffer bits = Noise();
  const IndexBuffer noise = bits;
  DrawGlyphString(bits, 33, 34, SizeSmall, "8888888888888888888");
  int rightmost = 0;
  for (int y = 0; y < kBufferHeight; ++y)
    for (int x = 0; x < kBufferWidth; ++x)
      if (At(bits, x, y) != At(noise, x, y)) {
        EXPECT_GE(y, 34);
        EXPECT_LE(y, 42);
        EXPECT_GE(x, 33);
        rightmost = std::max(rightmost, x);
      }
  EXPECT_EQ(rightmost, 184);  // dot column 5 of the last cell at 182, its shadow at 184
}

TEST(DrawGlyphString, DotsPastTheBufferAreDroppedNotWrapped) {
  // Unclipped, these would spill into the next row, the previous row, or past the last one.
  const struct {
    int x, y;
    GlyphSize size;
    int left, top, right, bottom;  // where changes may appear, inclusive
  } cases[] = {{250, 0, SizeLarge, 250, 0, 255, 21},
               {0, 55, SizeSmall, 0, 55, 15, 59},
               {-3, -3, SizeLarge, 0, 0, 37, 18}};
  for (const auto& c : cases) {
    IndexBuffer bits = Noise();
    DrawGlyphString(bits, c.x, c.y, c.size, "88");
    const IndexBuffer noise = Noise();
    int changed = 0;
    for (int y = 0; y < kBufferHeight; ++y)
      for (int x = 0; x < kBufferWidth; ++x) {
        if (At(bits, x, y) == At(noise, x, y)) continue;
        ++changed;
        EXPECT_TRUE(x >= c.left && x <= c.right && y >= c.top && y <= c.bottom)
            << c.x << "," << c.y << ": " << x << "," << y;
      }
    EXPECT_GT(changed, 0);
  }
}

TEST(RenderFrame, BeforeTheFirstTickShowsOnlyColonsAndCredit) {
  ClockFace face;
  MakeClockFace(face);
  IndexBuffer expected = Noise();
  DrawGlyphString(expected, 52, 10, SizeLarge, ":");
  DrawGlyphString(expected, 108, 10, SizeLarge, ":");
  DrawGlyphString(expected, 6, 48, SizeSmall, "BY KV & ZAVIK");
  EXPECT_EQ(face.IndexBits, expected);
  // And the colour face is that buffer through the palette, under the mask.
  FaceImage image{};
  ComposeFace(expected, face.bitmap_info.colours, MaskPictureColours(), image);
  EXPECT_EQ(face.image, image);
}

TEST(RenderFrame, DrawsTheSevenTextsAtTheirPlaces) {
  ClockFace face;
  MakeClockFace(face);
  face.texts.HourText = {'2', '3', 0};
  face.texts.MinuteText = {'5', '9', 0};
  face.texts.SecondText = {'0', '7', 0};
  SetText(face.texts.DateText, "6 / Dec / 2010");
  RenderFrame(face);
  IndexBuffer expected = Noise();
  DrawGlyphString(expected, 13, 10, SizeLarge, "23");
  DrawGlyphString(expected, 52, 10, SizeLarge, ":");
  DrawGlyphString(expected, 69, 10, SizeLarge, "59");
  DrawGlyphString(expected, 108, 10, SizeLarge, ":");
  DrawGlyphString(expected, 125, 10, SizeLarge, "07");
  DrawGlyphString(expected, 33, 34, SizeSmall, "6 / Dec / 2010");
  DrawGlyphString(expected, 6, 48, SizeSmall, "BY KV & ZAVIK");
  EXPECT_EQ(face.IndexBits, expected);
  // The large "2" starts with row byte 78: its first dot is column 1, at x 13 + 3.
  EXPECT_EQ(At(face.IndexBits, 16, 10), kDotIndex);
  EXPECT_EQ(At(face.IndexBits, 13, 10), expected[10 * kBufferWidth + 13]);
}

TEST(RenderFrame, AFullFieldWithoutTerminatorStillEndsAtItsLastByte) {
  ClockFace face;
  MakeClockFace(face);
  face.texts.DateText.fill('8');
  face.texts.HourText.fill('8');
  RenderFrame(face);
  ClockFace reference;
  MakeClockFace(reference);
  SetText(reference.texts.DateText, "8888888888888888888");
  reference.texts.HourText = {'8', '8', 0};
  RenderFrame(reference);
  EXPECT_EQ(face.IndexBits, reference.IndexBits);
}

}  // namespace
}  // namespace vesperdial
