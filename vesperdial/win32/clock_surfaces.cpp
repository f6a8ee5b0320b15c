#include "clock_surfaces.h"

#include <new>

#include "clock_texts.h"
#include "face_renderer.h"

namespace vesperdial {

HINSTANCE AppInstance = nullptr;
HDC CompositeSurface = nullptr;

namespace {

static_assert(sizeof(IndexBitmapInfo) == sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD));

IndexBitmapInfo ClockBitmapInfo = FaceBitmapInfo;
std::uint32_t NoiseSeed = kNoiseSeedStart;

HDC IndexSurface = nullptr;
HBITMAP IndexBitmap = nullptr;
IndexBuffer* IndexBits = nullptr;
HDC MaskSurface = nullptr;
HBITMAP MaskBitmap = nullptr;
HBITMAP CompositeBitmap = nullptr;

}  // namespace

void BuildShadowPalette() { vesperdial::BuildShadowPalette(ClockBitmapInfo.colours); }

bool CreateSurfaces(HWND window) {
  HDC window_dc = GetDC(window);
  void* bits = nullptr;
  IndexSurface = CreateCompatibleDC(window_dc);
  IndexBitmap = CreateDIBSection(window_dc, reinterpret_cast<const BITMAPINFO*>(&ClockBitmapInfo),
                                 DIB_RGB_COLORS, &bits, nullptr, 0);
  // The section's memory holds exactly the 256 x 60 bytes of the index buffer.
  if (IndexBitmap != nullptr && bits != nullptr) IndexBits = std::launder(static_cast<IndexBuffer*>(bits));
  if (IndexSurface != nullptr && IndexBitmap != nullptr) SelectObject(IndexSurface, IndexBitmap);

  MaskSurface = CreateCompatibleDC(window_dc);
  MaskBitmap = LoadBitmapA(AppInstance, MAKEINTRESOURCEA(kMaskPictureResource));
  if (MaskSurface != nullptr && MaskBitmap != nullptr) SelectObject(MaskSurface, MaskBitmap);

  CompositeSurface = CreateCompatibleDC(window_dc);
  CompositeBitmap = CreateCompatibleBitmap(window_dc, kBufferWidth, kBufferHeight);
  if (CompositeSurface != nullptr && CompositeBitmap != nullptr)
    SelectObject(CompositeSurface, CompositeBitmap);
  ReleaseDC(window, window_dc);

  const bool made = IndexSurface != nullptr && IndexBits != nullptr && MaskSurface != nullptr &&
                    MaskBitmap != nullptr && CompositeSurface != nullptr &&
                    CompositeBitmap != nullptr;
  if (!made) {
    IndexBits = nullptr;
    return false;
  }
  RenderFrame();
  return true;
}

void RenderFrame() {
  if (IndexBits == nullptr) return;
  vesperdial::RenderFrame(Texts, NoiseSeed, *IndexBits);
  BitBlt(CompositeSurface, 0, 0, kBufferWidth, kBufferHeight, IndexSurface, 0, 0, SRCCOPY);
  BitBlt(CompositeSurface, 0, 0, kBufferWidth, kBufferHeight, MaskSurface, 0, 0, SRCAND);
}

void ReleaseSurfaces() {
  IndexBits = nullptr;
  const auto release = [](HDC& dc, HBITMAP& bitmap) {
    if (dc != nullptr) DeleteDC(dc);
    if (bitmap != nullptr) DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
  };
  release(CompositeSurface, CompositeBitmap);
  release(MaskSurface, MaskBitmap);
  release(IndexSurface, IndexBitmap);
}

}  // namespace vesperdial
