// Checks of the font, the palette and one whole frame against values written down by hand from
// the face's design, not taken from GlyphTable or FacePalette: the other renderer tests draw
// their expectations with the same table, so a wrong byte there would pass them all.
#include <gtest/gtest.h>

#include <cstring>

#include "face_renderer.h"

namespace vesperdial {
namespace {

// 64-bit FNV-1a: small enough to restate anywhere the golden value needs checking again.
std::uint64_t Fnv1a(const IndexBuffer& bits) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const std::uint8_t byte : bits) {
    hash ^= byte;
    hash *= 0x100000001b3u;
  }
  return hash;
}

// Reads back the seven row bytes of a glyph drawn at (0, 0) on plain texture, from the dots
// the renderer actually put down (bit 7 the leftmost column), at either size.
std::array<std::uint8_t, 7> DrawnRows(unsigned char byte, GlyphSize size) {
  IndexBuffer bits{};
  const char text[] = {static_cast<char>(byte), '\0'};
  DrawGlyphString(bits, 0, 0, size, text);
  const int pitch = size == SizeLarge ? 3 : 1;
  std::array<std::uint8_t, 7> rows{};
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 6; ++j)
      if (bits[i * pitch * kBufferWidth + j * pitch] == kDotIndex) rows[i] |= 0x80 >> j;
  return rows;
}

TEST(FaceReference, GlyphsDrawTheirListedRowBytes) {
  const struct {
    unsigned char byte;
    std::array<std::uint8_t, 7> rows;
  } cases[] = {
      {'0', {0x78, 0x84, 0x8C, 0x94, 0xA4, 0xC4, 0x78}},
      {'M', {0xD8, 0xA8, 0xA8, 0xA8, 0xA8, 0xA8, 0xA8}},
      {169, {0x78, 0x84, 0xB4, 0xC4, 0xB4, 0x84, 0x78}},  // the copyright sign
      {'&', {0x30, 0x48, 0x20, 0x50, 0x8C, 0x88, 0x7C}},
      {'/', {0x00, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
      {'Q', {0x78, 0x84, 0x84, 0x84, 0x94, 0x8C, 0x7C}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DrawnRows(c.byte, SizeSmall), c.rows) << "small, byte " << int{c.byte};
    EXPECT_EQ(DrawnRows(c.byte, SizeLarge), c.rows) << "large, byte " << int{c.byte};
  }
}

TEST(FaceReference, DotsAreBlackAndFifteenIsWhite) {
  EXPECT_EQ(FacePalette[14], (RgbQuad{0, 0, 0, 0}));
  EXPECT_EQ(FacePalette[15], (RgbQuad{255, 255, 255, 0}));
  // And so they reach the screen: through the colours, under a mask that hides nothing.
  IndexBuffer bits{};
  bits[0] = 14;
  bits[1] = 15;
  MaskPlane clear;
  clear.fill(0xFFFFFFFFu);
  FaceImage image{};
  ClockFace face;
  MakeClockFace(face);
  ComposeFace(bits, face.bitmap_info.colours, clear, image);
  EXPECT_EQ(image[0], 0xFF000000u);
  EXPECT_EQ(image[1], 0xFFFFFFFFu);
}

TEST(FaceReference, AKnownFrameHasItsGoldenDigest) {
  ClockFace face;
  MakeClockFace(face);
  std::memcpy(face.texts.HourText.data(), "19", 3);
  std::memcpy(face.texts.MinuteText.data(), "36", 3);
  std::memcpy(face.texts.SecondText.data(), "58", 3);
  std::memcpy(face.texts.DateText.data(), "24 / Aug / 2007", 16);  // all ten digits in the frame
  RenderFrame(face);
  // Obtained once from a separate transcription of the drawing rules (noise generator, dot and
  // shadow blocks, text positions) over the font rows copied from the design's glyph table,
  // whose texture rows begin 1, 4, 5, 4, 0, 3, 5, 6, 3, 0, 2, 5, 3, 1, 2, 5 and 4, 4, 5, 3, 4,
  // 5, 5, 4 as the design states; this program gave the same value.
  EXPECT_EQ(Fnv1a(face.IndexBits), 0x002665C6C114E20Cu);
}

}  // namespace
}  // namespace vesperdial
