/*
 * Keeps the clock's three GDI surfaces in one optional object built from the window's drawing
 * context, and draws each frame through them. CreateSurfaces fills that object and points
 * IndexBits at the section's pixels. RenderFrame writes indices there, copies them into the
 * composite and ANDs the mask over it. ReleaseSurfaces clears the pointer before the surfaces go.
 */
#include "clock_surfaces.h"

#include <new>
#include <optional>

#include "clock_texts.h"
#include "face_renderer.h"
#include "gdi_handles.h"

namespace vesperdial {

HINSTANCE AppInstance = nullptr;

namespace {

// The colour table must follow the header with no padding, so that the struct can be handed to GDI
// as a BITMAPINFO.
static_assert(sizeof(IndexBitmapInfo) == sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD));

IndexBitmapInfo ClockBitmapInfo = FaceBitmapInfo;
std::uint32_t NoiseSeed = kNoiseSeedStart;

// The three surfaces, declared in the reverse of their release order (composite, mask, index),
// each made from the window's drawing context.
struct Surfaces {
  explicit Surfaces(HDC window_dc)
      : IndexSurface(
            CreateCompatibleDC(window_dc),
            CreateDIBSection(window_dc, reinterpret_cast<const BITMAPINFO*>(&ClockBitmapInfo),
                             DIB_RGB_COLORS, &index_bits, nullptr, 0)),
        MaskSurface(CreateCompatibleDC(window_dc),
                    LoadBitmapA(AppInstance, MAKEINTRESOURCEA(kMaskPictureResource))),
        CompositeSurface(CreateCompatibleDC(window_dc),
                         CreateCompatibleBitmap(window_dc, kBufferWidth, kBufferHeight)) {}

  // Declared before the surfaces so that its initialiser runs first; declared after them, it would
  // overwrite the pointer CreateDIBSection just wrote.
  void* index_bits = nullptr;  // written by CreateDIBSection above
  Surface IndexSurface;
  Surface MaskSurface;
  Surface CompositeSurface;
};

std::optional<Surfaces> Made;
IndexBuffer* IndexBits = nullptr;

}  // namespace

HDC CompositeSurface() { return Made ? Made->CompositeSurface.dc() : nullptr; }

void BuildShadowPalette() { vesperdial::BuildShadowPalette(ClockBitmapInfo.colours); }

bool CreateSurfaces(HWND window) {
  {
    const WindowDc window_dc(window);
    Made.emplace(window_dc.get());
  }
  // A failed part leaves Made engaged and IndexBits null, so RenderFrame draws nothing and
  // ReleaseSurfaces still frees what was made.
  if (!Made->IndexSurface.made() || Made->index_bits == nullptr || !Made->MaskSurface.made() ||
      !Made->CompositeSurface.made())
    return false;
  // The section's memory holds exactly the 256 x 60 bytes of the index buffer.
  IndexBits = std::launder(static_cast<IndexBuffer*>(Made->index_bits));
  RenderFrame();
  return true;
}

void RenderFrame() {
  if (IndexBits == nullptr) return;
  vesperdial::RenderFrame(Texts, NoiseSeed, *IndexBits);
  const HDC composite = Made->CompositeSurface.dc();
  BitBlt(composite, 0, 0, kBufferWidth, kBufferHeight, Made->IndexSurface.dc(), 0, 0, SRCCOPY);
  // The index surface is copied first and the mask ANDed second: where the mask is black the
  // composite turns black, and where it is white the face shows.
  BitBlt(composite, 0, 0, kBufferWidth, kBufferHeight, Made->MaskSurface.dc(), 0, 0, SRCAND);
}

void ReleaseSurfaces() {
  IndexBits = nullptr;
  Made.reset();
}

}  // namespace vesperdial
