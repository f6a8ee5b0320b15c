// The data the clock face is drawn from: the description and colours of the 8-bit index buffer,
// the 6 x 7 dot-matrix font with its character mapping, the texts of the face with their
// positions, and the two hot rectangles. Coordinates are face pixels, x to the right and y down
// from the top-left corner; the visible face is 178 x 60, the index buffer behind it 256 x 60.
#pragma once

#include <array>
#include <cstdint>

namespace vesperdial {

inline constexpr int kFaceWidth = 178;
inline constexpr int kFaceHeight = 60;
inline constexpr int kBufferWidth = 256;
inline constexpr int kBufferHeight = 60;

// One colour table entry in the device-independent bitmap layout.
struct RgbQuad {
  std::uint8_t blue;
  std::uint8_t green;
  std::uint8_t red;
  std::uint8_t reserved;
  friend constexpr bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// The 40-byte header of a device-independent bitmap.
struct BitmapInfoHeader {
  std::uint32_t header_size;
  std::int32_t width;
  std::int32_t height;  // negative: rows run from the top down
  std::uint16_t planes;
  std::uint16_t bits_per_pixel;
  std::uint32_t compression;
  std::uint32_t image_size;
  std::int32_t x_pixels_per_metre;
  std::int32_t y_pixels_per_metre;
  std::uint32_t colours_used;
  std::uint32_t colours_important;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

using Palette = std::array<RgbQuad, 16>;

// Index meanings in the buffer: 0..6 texture tones, 7..13 the same tones in shadow,
// 14 a glyph dot, 15 white (never written).
inline constexpr std::uint8_t kShadowOffset = 7;
inline constexpr std::uint8_t kDotIndex = 14;

// Entries 7 to 13 stay black here; BuildShadowPalette derives them from entries 0 to 6.
inline constexpr Palette FacePalette = {{
    {140, 165, 148, 0},
    {148, 165, 140, 0},
    {140, 156, 156, 0},
    {145, 165, 138, 0},
    {148, 156, 140, 0},
    {142, 156, 140, 0},
    {140, 168, 148, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {255, 255, 255, 0},
}};

// The index buffer's header followed by its colour table.
struct IndexBitmapInfo {
  BitmapInfoHeader header;
  Palette colours;
};

inline constexpr IndexBitmapInfo FaceBitmapInfo = {
    {40, kBufferWidth, -kBufferHeight, 1, 8, 0, 0, 100, 100, 16, 16},
    FacePalette,
};

inline constexpr int kGlyphCount = 46;
inline constexpr int kGlyphRows = 7;
inline constexpr int kGlyphColumns = 6;

// Row r of glyph g is byte 7g + r; bit 7 is the leftmost of the six columns.
inline constexpr std::array<std::uint8_t, kGlyphCount* kGlyphRows> GlyphTable = {
    0x78, 0x84, 0x8C, 0x94, 0xA4, 0xC4, 0x78,  // 0
    0x10, 0x30, 0x10, 0x10, 0x10, 0x10, 0x10,  // 1
    0x78, 0x84, 0x04, 0x78, 0x80, 0x80, 0xFC,  // 2
    0xF8, 0x04, 0x04, 0xF8, 0x04, 0x04, 0xF8,  // 3
    0x84, 0x84, 0x84, 0xFC, 0x04, 0x04, 0x04,  // 4
    0xFC, 0x80, 0x80, 0xF8, 0x04, 0x84, 0x78,  // 5
    0x78, 0x84, 0x80, 0xF8, 0x84, 0x84, 0x78,  // 6
    0x7C, 0x08, 0x08, 0x10, 0x10, 0x20, 0x20,  // 7
    0x78, 0x84, 0x84, 0x78, 0x84, 0x84, 0x78,  // 8
    0x78, 0x84, 0x84, 0x7C, 0x04, 0x84, 0x78,  // 9
    0x78, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x84,  // A
    0xF8, 0x84, 0x84, 0xF8, 0x84, 0x84, 0xF8,  // B
    0x7C, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7C,  // C
    0xF8, 0x84, 0x84, 0x84, 0x84, 0x84, 0xF8,  // D
    0xFC, 0x80, 0x80, 0xFC, 0x80, 0x80, 0xFC,  // E
    0xFC, 0x80, 0x80, 0xFC, 0x80, 0x80, 0x80,  // F
    0x7C, 0x80, 0x80, 0xB8, 0x84, 0x84, 0x78,  // G
    0x84, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x84,  // H
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // I
    0x10, 0x10, 0x10, 0x10, 0x10, 0x90, 0x60,  // J
    0x88, 0x90, 0xA0, 0xC0, 0xA0, 0x90, 0x88,  // K
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFC,  // L
    0xD8, 0xA8, 0xA8, 0xA8, 0xA8, 0xA8, 0xA8,  // M
    0xC4, 0xA4, 0xA4, 0x94, 0x94, 0x94, 0x8C,  // N
    0x78, 0x84, 0x84, 0x84, 0x84, 0x84, 0x78,  // O
    0xF8, 0x84, 0x84, 0xF8, 0x80, 0x80, 0x80,  // P
    0x78, 0x84, 0x84, 0x84, 0x94, 0x8C, 0x7C,  // Q
    0xF8, 0x84, 0x84, 0xF8, 0xC0, 0xB0, 0x8C,  // R
    0x78, 0x84, 0x80, 0x78, 0x04, 0x84, 0x78,  // S
    0xF8, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // T
    0x84, 0x84, 0x84, 0x84, 0x84, 0x84, 0x78,  // U
    0x88, 0x88, 0x88, 0x88, 0x50, 0x50, 0x20,  // V
    0xA8, 0xA8, 0xA8, 0xA8, 0xA8, 0xA8, 0x50,  // W
    0x88, 0x88, 0x50, 0x20, 0x50, 0x88, 0x88,  // X
    0x88, 0x88, 0x88, 0x50, 0x20, 0x20, 0x20,  // Y
    0xFC, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFC,  // Z
    0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x30,  // .
    0x00, 0x00, 0x00, 0x00, 0x30, 0x10, 0x20,  // ,
    0x00, 0x30, 0x30, 0x00, 0x30, 0x30, 0x00,  // :
    0x10, 0x20, 0x20, 0x20, 0x20, 0x20, 0x10,  // (
    0x20, 0x10, 0x10, 0x10, 0x10, 0x10, 0x20,  // )
    0x00, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00,  // =
    0x00, 0x00, 0x00, 0xFC, 0x00, 0x00, 0x00,  // -
    0x78, 0x84, 0xB4, 0xC4, 0xB4, 0x84, 0x78,  // byte 169, the copyright sign
    0x30, 0x48, 0x20, 0x50, 0x8C, 0x88, 0x7C,  // &
    0x00, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80,  // /
};

inline constexpr int kNoGlyph = -1;

// The glyph a text byte draws, or kNoGlyph. Small letters share the capitals' glyphs.
int GlyphForByte(unsigned char byte);

// The texts the timer fills; all zero bytes (empty texts) until the first update.
struct FaceTexts {
  std::array<char, 3> HourText{};
  std::array<char, 3> MinuteText{};
  std::array<char, 3> SecondText{};
  std::array<char, 20> DateText{};
};

inline constexpr char ColonText[] = ":";
inline constexpr char CreditText[] = "BY KV & ZAVIK";

enum GlyphSize { SizeSmall = 0, SizeLarge = 1 };

// Where a text of the face starts: the top-left corner of its first character cell.
struct TextPlacement {
  int x;
  int y;
  GlyphSize size;
};

inline constexpr TextPlacement kHourTextAt = {13, 10, SizeLarge};
inline constexpr TextPlacement kFirstColonAt = {52, 10, SizeLarge};
inline constexpr TextPlacement kMinuteTextAt = {69, 10, SizeLarge};
inline constexpr TextPlacement kSecondColonAt = {108, 10, SizeLarge};
inline constexpr TextPlacement kSecondTextAt = {125, 10, SizeLarge};
inline constexpr TextPlacement kDateTextAt = {33, 34, SizeSmall};
inline constexpr TextPlacement kCreditTextAt = {6, 48, SizeSmall};

// A hot rectangle holds a point when left <= x < right and top <= y < bottom.
struct HotRect {
  int left;
  int top;
  int right;
  int bottom;
  constexpr bool Contains(int x, int y) const {
    return left <= x && x < right && top <= y && y < bottom;
  }
};

inline constexpr HotRect CloseSpot = {167, 49, 174, 56};
inline constexpr HotRect LinkSpot = {5, 47, 108, 56};

}  // namespace vesperdial
