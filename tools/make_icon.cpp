// Draws the program's icon: "12" over "34" in the face's large dot-matrix font, with its shadow,
// on the face's noise texture inside a black frame, written as a 48 x 48 PNG.
// Usage: vesperdial-make-icon OUT.png
#include <QImage>
#include <cstdio>

#include "face_renderer.h"

int main(int argc, char* argv[]) {
  using namespace vesperdial;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  constexpr int kSize = 48;
  ClockFace face;
  BuildShadowPalette(face.bitmap_info.colours);
  std::uint32_t seed = kNoiseSeedStart;
  for (std::uint8_t& pixel : face.IndexBits) pixel = static_cast<std::uint8_t>(NextNoise(seed));
  DrawLargeGlyph(face.IndexBits, 3, 3, GlyphForByte('1'));
  DrawLargeGlyph(face.IndexBits, 25, 3, GlyphForByte('2'));
  DrawLargeGlyph(face.IndexBits, 3, 25, GlyphForByte('3'));
  DrawLargeGlyph(face.IndexBits, 25, 25, GlyphForByte('4'));

  QImage icon(kSize, kSize, QImage::Format_RGB32);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool frame = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
      const RgbQuad c = face.bitmap_info.colours[face.IndexBits[y * kBufferWidth + x]];
      icon.setPixel(x, y, frame ? qRgb(0, 0, 0) : qRgb(c.red, c.green, c.blue));
    }
  }
  if (!icon.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
