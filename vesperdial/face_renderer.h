// The renderer of the clock face. A frame is a pure function of the four text fields: the index
// buffer gets the same noise texture every time, then the seven texts in a 6 x 7 dot-matrix font
// with a drop shadow that darkens the texture; ComposeFace turns the visible 178 x 60 part into
// colours and lays the mask picture over it. Nothing is allocated per frame.
#pragma once

#include <array>
#include <cstdint>

#include "face_data.h"
#include "mask_picture.h"

namespace vesperdial {

inline constexpr std::uint32_t kNoiseSeedStart = 0x19172991u;

// Byte of pixel (x, y) at y * 256 + x; row 0 is the top row; each byte indexes FacePalette.
using IndexBuffer = std::array<std::uint8_t, kBufferWidth * kBufferHeight>;

// The visible face, one 0xAARRGGBB value a pixel, rows from the top.
using FaceImage = std::array<std::uint32_t, kFaceWidth * kFaceHeight>;

// Everything a clock face is drawn from and into; the window owns one.
struct ClockFace {
  FaceTexts texts;
  IndexBitmapInfo bitmap_info = FaceBitmapInfo;  // shadow tones derived by MakeClockFace
  std::uint32_t NoiseSeed = kNoiseSeedStart;
  IndexBuffer IndexBits{};
  FaceImage image{};
};

// Entry 7 + k becomes entry k with every channel darkened by 40, floored at 0.
void BuildShadowPalette(Palette& palette);

// One step of the noise generator: advances the seed and returns a tone from 0 to 6.
unsigned NextNoise(std::uint32_t& NoiseSeed);

// One glyph (0 to 45) with the top-left corner of its cell at (x, y). Dots falling outside the
// buffer are dropped rather than written past it.
void DrawSmallGlyph(IndexBuffer& IndexBits, int x, int y, int glyph);
void DrawLargeGlyph(IndexBuffer& IndexBits, int x, int y, int glyph);

// Draws a zero-terminated text from (x, y), advancing 8 (small) or 22 (large) pixels a byte,
// whether the byte has a glyph or not.
void DrawGlyphString(IndexBuffer& IndexBits, int x, int y, GlyphSize size, const char* text);

// Fills face.IndexBits: noise from the fixed seed, then the seven texts of the face.
void RenderFrame(ClockFace& face);

// The same into an index buffer the caller owns (the Win32 window's bitmap section).
void RenderFrame(FaceTexts& texts, std::uint32_t& NoiseSeed, IndexBuffer& IndexBits);

// The visible face: black where the mask is black, else the palette colour of the index.
void ComposeFace(const IndexBuffer& IndexBits, const Palette& palette, const MaskPlane& mask,
                 FaceImage& image);

// A face with its shadow tones derived and its first frame (empty texts) rendered.
void MakeClockFace(ClockFace& face);

// RenderFrame followed by ComposeFace with the embedded mask picture.
void RenderFace(ClockFace& face);

}  // namespace vesperdial
