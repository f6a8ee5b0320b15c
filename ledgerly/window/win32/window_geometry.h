// A child window's rectangle in twips for the layout rule: pixels times the pixel factor,
// relative to the parent's client area. A negative width or height is refused, as the
// layout rule expects of the window system.
#pragma once

#include <windows.h>

#include <cmath>

#include "layout_rule.h"

namespace ledgerly {

class WindowGeometry : public ControlGeometry {
 public:
  // `dropped_extra`: pixels a drop-down list adds below its closed height, which a combo
  // box counts in the height it is given but not in the one it reports.
  WindowGeometry(HWND window, float pixel_factor, int dropped_extra = 0)
      : window_(window), f_(pixel_factor), dropped_extra_(dropped_extra) {}

  float Left() const override { return static_cast<float>(Rect().left) * f_; }
  float Top() const override { return static_cast<float>(Rect().top) * f_; }
  float Width() const override {
    const RECT r = Rect();
    return static_cast<float>(r.right - r.left) * f_;
  }
  float Height() const override {
    const RECT r = Rect();
    return static_cast<float>(r.bottom - r.top) * f_;
  }

  void SetLeft(float twips) override { Move(Pixels(twips), Rect().top); }
  void SetTop(float twips) override { Move(Rect().left, Pixels(twips)); }
  void SetWidth(float twips) override {
    if (twips < 0) return;
    const RECT r = Rect();
    Resize(Pixels(twips), r.bottom - r.top);
  }
  void SetHeight(float twips) override {
    if (twips < 0) return;
    const RECT r = Rect();
    Resize(r.right - r.left, Pixels(twips));
  }

 private:
  RECT Rect() const {
    RECT r{};
    GetWindowRect(window_, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  int Pixels(float twips) const { return static_cast<int>(std::lround(twips / f_)); }
  void Move(int x, int y) {
    SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void Resize(int width, int height) {
    SetWindowPos(window_, nullptr, 0, 0, width, height + dropped_extra_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND window_;
  float f_;
  int dropped_extra_;
};

}  // namespace ledgerly
