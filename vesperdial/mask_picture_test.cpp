/*
 * Checks the embedded mask bitmap three ways: its header fields, its stored bits against a
 * hand-written table of black columns per row, and the expanded colour plane and composed face
 * against that same table. One table drives every pixel check, so a changed label or close box
 * needs only its row strings edited.
 */
#include "mask_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "face_renderer.h"

namespace vesperdial {
namespace {

// Copies four raw bytes in host byte order; the expected values assume a little-endian host,
// matching the file's little-endian fields.
std::uint32_t U32(std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, MaskPicture.data() + at, 4);
  return v;
}

std::uint16_t U16(std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, MaskPicture.data() + at, 2);
  return v;
}

// Bits start at 48, after the 40-byte header and two 4-byte colour entries. Rows are stored
// bottom-up, 24 bytes each, leftmost pixel in a byte's high bit: x 170, y 52 reads byte 7 * 24 +
// 21, bit 5.
bool StoredBitIsSet(int x, int y) {
  const std::uint8_t* rows = MaskPicture.data() + 48;
  return (rows[(59 - y) * 24 + x / 8] >> (7 - x % 8)) & 1;
}

// The black columns of each row as the picture is meant to be, written out independently of
// the generator script.
std::set<int> ExpectedBlack(int row) {
  // Each string lists black columns as single numbers or inclusive ranges; rows absent from the
  // table are all white.
  static const std::pair<int, const char*> table[] = {
      {1, "20 24 28-30 35 39 42-45 80 86 88 91 95 137-138 142-146 149-151"},
      {2, "20 24 27 31 35 39 42 46 80-81 85-86 88 91-92 95 136 139 142 148 152"},
      {3, "20 24 27 31 35 39 42 46 80-81 85-86 88 91-92 95 136 142 148"},
      {4, "20-24 27 31 35 39 42-45 80 82 84 86 88 91 93 95 137-138 142-146 148"},
      {5, "6-11 20 24 27 31 35 39 42 45 80 82 84 86 88 91 94-95 139 142 148 166-171"},
      {6, "6 20 24 27 31 35 39 42 46 80 82 84 86 88 91 94-95 136 139 142 148 152 171"},
      {7, "6 20 24 28-30 36-38 42 46 80 83 86 88 91 95 137-138 142-146 149-151 171"},
      {33, "6-11 166-171"},
      {49, "167-174"},
      {50, "167-168 173-174"},
      {51, "167 169 172 174"},
      {52, "167 170-171 174"},
      {53, "167 170-171 174"},
      {54, "167 169 172 174"},
      {55, "167-168 173-174"},
      {56, "167-174"},
  };
  std::string ranges;
  // Rows 8..32 default to the two bracket columns.
  if (row >= 8 && row <= 32) ranges = "6 171";
  // A table entry replaces that default instead of adding to it, so row 33 yields only its own
  // ranges.
  for (const auto& [r, s] : table)
    if (r == row) ranges = s;
  std::set<int> columns;
  std::istringstream in(ranges);
  std::string part;
  while (in >> part) {
    // Without a dash find gives npos, substr takes the whole token, and first equals last; "28-30"
    // inserts 28, 29 and 30.
    const auto dash = part.find('-');
    const int first = std::stoi(part.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
    for (int x = first; x <= last; ++x) columns.insert(x);
  }
  return columns;
}

TEST(MaskPicture, HasTheDeviceIndependentBitmapLayout) {
  // 1490 is the 40-byte header, 8 bytes of colour table, 24 * 60 row bytes and 2 trailing bytes.
  EXPECT_EQ(MaskPicture.size(), 1490u);
  EXPECT_EQ(U32(0), 40u);     // header size
  EXPECT_EQ(U32(4), 178u);    // width
  EXPECT_EQ(U32(8), 60u);     // height, positive: bottom row first
  EXPECT_EQ(U16(12), 1);      // planes
  EXPECT_EQ(U16(14), 1);      // bits per pixel
  EXPECT_EQ(U32(16), 0u);     // compression
  // 1442 counts the rows and the two trailing zero bytes.
  EXPECT_EQ(U32(20), 1442u);  // image size
  EXPECT_EQ(U32(24), 2834u);
  EXPECT_EQ(U32(28), 2834u);
  EXPECT_EQ(U32(32), 0u);           // colours used
  EXPECT_EQ(U32(36), 0u);           // colours important
  EXPECT_EQ(U32(40), 0x00FFFFFFu);  // index 0 white
  EXPECT_EQ(U32(44), 0x00000000u);  // index 1 black
  EXPECT_EQ(MaskPicture[1488], 0);
  EXPECT_EQ(MaskPicture[1489], 0);
}

TEST(MaskPicture, HoldsExactlyTheBlackPixelsOfTheTable) {
  int black = 0;
  for (int y = 0; y < 60; ++y) {
    const std::set<int> expected = ExpectedBlack(y);
    std::set<int> actual;
    // 178 bits round up to 24 bytes, so columns 178..191 of each row are padding.
    for (int x = 0; x < 178; ++x)
      if (StoredBitIsSet(x, y)) actual.insert(x);
    EXPECT_EQ(actual, expected) << "row " << y;
    black += static_cast<int>(actual.size());
    // Padding bits after column 177 stay clear.
    for (int x = 178; x < 192; ++x) EXPECT_FALSE(StoredBitIsSet(x, y)) << x << "," << y;
  }
  EXPECT_EQ(black, 279);
}

TEST(MaskPictureColours, ExpandsBlackAndWhiteInPlace) {
  const MaskPlane& plane = MaskPictureColours();
  int black = 0;
  for (int y = 0; y < kFaceHeight; ++y)
    for (int x = 0; x < kFaceWidth; ++x) {
      const std::uint32_t c = plane[y * kFaceWidth + x];
      // Alpha is forced to FF in the plane, since the colour table's fourth byte is zero.
      EXPECT_EQ(c, ExpectedBlack(y).count(x) ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
      black += c == 0xFF000000u;
    }
  EXPECT_EQ(black, 279);
}

TEST(ComposeFace, MaskBlackIsBlackAndWhiteShowsThePaletteColour) {
  ClockFace face;
  MakeClockFace(face);
  face.texts.HourText = {'1', '2', 0};
  face.texts.MinuteText = {'3', '4', 0};
  face.texts.SecondText = {'5', '6', 0};
  std::memcpy(face.texts.DateText.data(), "6 / Dec / 2010", 15);
  RenderFace(face);
  // Pixel (0, 0) is texture tone 1: red 140, green 165, blue 148.
  EXPECT_EQ(face.IndexBits[0], 1);
  // 140, 165 and 148 are 0x8C, 0xA5 and 0x94, packed as opaque 0xAARRGGBB.
  EXPECT_EQ(face.image[0], 0xFF8CA594u);
  const Palette& palette = face.bitmap_info.colours;
  for (int y = 0; y < kFaceHeight; ++y)
    for (int x = 0; x < kFaceWidth; ++x) {
      const std::uint32_t shown = face.image[y * kFaceWidth + x];
      if (ExpectedBlack(y).count(x)) {
        EXPECT_EQ(shown, 0xFF000000u) << x << "," << y;
      } else {
        // IndexBits rows are kBufferWidth long while image rows are kFaceWidth long, so each is
        // indexed with its own stride.
        const RgbQuad c = palette[face.IndexBits[y * kBufferWidth + x]];
        EXPECT_EQ(shown, 0xFF000000u | c.red << 16 | c.green << 8 | c.blue) << x << "," << y;
      }
    }
}

}  // namespace
}  // namespace vesperdial
