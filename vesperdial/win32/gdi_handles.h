// Owners of the GDI handles the clock draws with: each releases its handle when it goes, so no
// path can leak one, and a surface's release order is written once, in its members' order.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vesperdial {

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};

// A memory drawing context (DeleteDC) and a bitmap (DeleteObject).
using OwnedDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// An object selected into a drawing context; the object it replaced goes back in when this goes.
// Does nothing when either handle is missing.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object)
      : dc_(dc), old_(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    if (old_ != nullptr && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A memory drawing context with its bitmap selected in, owning both (either may be missing when
// its creation failed). Members go in reverse order: the old bitmap is selected back, then the
// context is deleted, then the bitmap.
class Surface {
 public:
  Surface(HDC dc, HBITMAP bitmap) : bitmap_(bitmap), dc_(dc), selection_(dc, bitmap) {}
  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }
  bool made() const { return dc_ != nullptr && bitmap_ != nullptr; }

 private:
  OwnedBitmap bitmap_;
  OwnedDc dc_;
  Selection selection_;
};

// The window's own drawing context, handed back with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace vesperdial
