/*
 * Draws the face in two stages. RenderFrame refills the whole index buffer with the same noise
 * sequence from the fixed seed. It then draws each text glyph by glyph; every dot first shades the
 * block two pixels down and right, then sets its own block to the dot index. ComposeFace maps the
 * indices through the palette and ands each pixel with the mask. The shadow tones must already
 * have been filled in by BuildShadowPalette, which MakeClockFace does once before the first
 * RenderFace.
 */
#include "face_renderer.h"

namespace vesperdial {
namespace {

// Taken off each channel of a texture tone to make its shadow tone: a green of 165 becomes 125.
constexpr std::uint8_t kShadowDarkening = 40;

// Every write is checked, so dots near the right or bottom edge are dropped, and a negative x
// never wraps into the row before.
inline bool InsideBuffer(int x, int y) {
  return x >= 0 && x < kBufferWidth && y >= 0 && y < kBufferHeight;
}

// A shadow darkens plain texture only, so a pixel under two shadows or under a dot stays as the
// first of them left it.
inline void ShadePixel(IndexBuffer& bits, int x, int y) {
  if (!InsideBuffer(x, y)) return;
  std::uint8_t& pixel = bits[y * kBufferWidth + x];
  // Only indices 0 to 6 are shaded. An index already shaded (7 to 13) or a dot (14) is left as it
  // is.
  if (pixel < kShadowOffset) pixel += kShadowOffset;
}

inline void DotPixel(IndexBuffer& bits, int x, int y) {
  if (InsideBuffer(x, y)) bits[y * kBufferWidth + x] = kDotIndex;
}

// One procedure in two scales: a dot is scale x scale pixels on a grid of `pitch`, its shadow
// the same block moved two pixels right and down.
void DrawGlyph(IndexBuffer& bits, int x, int y, int glyph, int pitch, int scale) {
  // Out-of-range glyph indices draw nothing.
  if (glyph < 0 || glyph >= kGlyphCount) return;
  for (int i = 0; i < kGlyphRows; ++i) {
    const std::uint8_t row = GlyphTable[glyph * kGlyphRows + i];
    for (int j = 0; j < kGlyphColumns; ++j) {
      if ((row & (0x80 >> j)) == 0) continue;
      // The large size uses pitch 3 and scale 2, so each dot is a 2 x 2 block with a one-pixel
      // gap. For a large glyph at x 13, column 1 covers x 16 and 17.
      const int left = x + pitch * j;
      const int top = y + pitch * i;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) ShadePixel(bits, left + dx + 2, top + dy + 2);
      // Dots are set after their shadow, and ShadePixel never darkens index 14, so a shadow never
      // covers a dot, whichever is drawn first.
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) DotPixel(bits, left + dx, top + dy);
    }
  }
}

void DrawText(IndexBuffer& bits, const TextPlacement& at, const char* text) {
  DrawGlyphString(bits, at.x, at.y, at.size, text);
}

}  // namespace

void BuildShadowPalette(Palette& palette) {
  for (std::size_t k = 0; k < kShadowOffset; ++k) {
    const RgbQuad& tone = palette[k];
    auto darken = [](std::uint8_t v) -> std::uint8_t {
      return v >= kShadowDarkening ? v - kShadowDarkening : 0;
    };
    palette[k + kShadowOffset] = {darken(tone.blue), darken(tone.green), darken(tone.red),
                                  darken(tone.reserved)};
  }
}

// A linear congruential step modulo 2^32 (the unsigned product wraps). The new seed times 7,
// keeping only the high 32 bits, gives a tone from 0 to 6: seed 0x80000000 gives 3, and 0xFFFFFFFF
// gives 6.
unsigned NextNoise(std::uint32_t& NoiseSeed) {
  NoiseSeed = NoiseSeed * 134775813u + 1u;
  return static_cast<unsigned>((std::uint64_t{NoiseSeed} * 7u) >> 32);
}

void DrawSmallGlyph(IndexBuffer& IndexBits, int x, int y, int glyph) {
  DrawGlyph(IndexBits, x, y, glyph, 1, 1);
}

void DrawLargeGlyph(IndexBuffer& IndexBits, int x, int y, int glyph) {
  DrawGlyph(IndexBits, x, y, glyph, 3, 2);
}

void DrawGlyphString(IndexBuffer& IndexBits, int x, int y, GlyphSize size, const char* text) {
  // A large cell is 18 pixels wide and a small one 6, plus the gap to the next. For example, "23"
  // at x 13 puts '2' at 13 and '3' at 35.
  const int advance = size == SizeLarge ? 22 : 8;
  int pen = 0;
  // The pen advances even for a byte without a glyph, so a space or an unknown byte leaves a blank
  // cell.
  for (const char* c = text; *c != '\0'; ++c, pen += advance) {
    const int glyph = GlyphForByte(static_cast<unsigned char>(*c));
    if (glyph == kNoGlyph) continue;
    if (size == SizeLarge)
      DrawLargeGlyph(IndexBits, x + pen, y, glyph);
    else
      DrawSmallGlyph(IndexBits, x + pen, y, glyph);
  }
}

void RenderFrame(ClockFace& face) { RenderFrame(face.texts, face.NoiseSeed, face.IndexBits); }

void RenderFrame(FaceTexts& texts, std::uint32_t& NoiseSeed, IndexBuffer& IndexBits) {
  // The seed is reset on every frame, so the texture is identical each time; carried over, it
  // would shift the texture every second.
  NoiseSeed = kNoiseSeedStart;
  // All 256 columns get noise, although ComposeFace reads only the first 178.
  for (std::uint8_t& pixel : IndexBits) pixel = static_cast<std::uint8_t>(NextNoise(NoiseSeed));
  // The fields have room for a terminator; a full field still ends at its last byte.
  texts.HourText.back() = '\0';
  texts.MinuteText.back() = '\0';
  texts.SecondText.back() = '\0';
  texts.DateText.back() = '\0';
  // Texts are drawn in this order, so a later text's shadow cannot darken an earlier text's dots
  // (ShadePixel skips index 14).
  DrawText(IndexBits, kHourTextAt, texts.HourText.data());
  DrawText(IndexBits, kFirstColonAt, ColonText);
  DrawText(IndexBits, kMinuteTextAt, texts.MinuteText.data());
  DrawText(IndexBits, kSecondColonAt, ColonText);
  DrawText(IndexBits, kSecondTextAt, texts.SecondText.data());
  DrawText(IndexBits, kDateTextAt, texts.DateText.data());
  DrawText(IndexBits, kCreditTextAt, CreditText);
}

void ComposeFace(const IndexBuffer& IndexBits, const Palette& palette, const MaskPlane& mask,
                 FaceImage& image) {
  std::array<std::uint32_t, 256> colours{};  // every byte value has an entry: no lookup past it
  // Only the first 16 entries are filled; any higher byte maps to 0.
  for (std::size_t i = 0; i < palette.size(); ++i)
    colours[i] = 0xFF000000u | std::uint32_t{palette[i].red} << 16 |
                 std::uint32_t{palette[i].green} << 8 | palette[i].blue;
  for (int y = 0; y < kFaceHeight; ++y) {
    const std::uint8_t* source = IndexBits.data() + y * kBufferWidth;
    const std::uint32_t* mask_row = mask.data() + y * kFaceWidth;
    std::uint32_t* target = image.data() + y * kFaceWidth;
    // A mask value of 0xFFFFFFFF keeps the colour and a zero gives black. Rows are read at the
    // buffer's 256 stride, while the image and mask use 178.
    for (int x = 0; x < kFaceWidth; ++x) target[x] = colours[source[x]] & mask_row[x];
  }
}

void MakeClockFace(ClockFace& face) {
  // This must come before the first RenderFace; without it, entries 7 to 13 keep FacePalette's
  // black. Running it again gives the same entries, since it only reads 0 to 6 and writes 7 to 13.
  BuildShadowPalette(face.bitmap_info.colours);
  RenderFace(face);
}

void RenderFace(ClockFace& face) {
  RenderFrame(face);
  ComposeFace(face.IndexBits, face.bitmap_info.colours, MaskPictureColours(), face.image);
}

}  // namespace vesperdial
