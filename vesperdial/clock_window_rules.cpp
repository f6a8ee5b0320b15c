/*
 * Integer rules for mapping device pixels to clock-face pixels and for scaling sizes by DPI.
 */
#include "clock_window_rules.h"

#include <algorithm>
#include <cmath>

namespace vesperdial {

int FaceScale(double device_pixel_ratio) {
  // Rounds to the nearest whole scale, at least 1: 1.5 gives 2, and 0.4 gives 1.
  return std::max(1, static_cast<int>(std::lround(device_pixel_ratio)));
}

int FacePixelAt(double device_pixel, int edge, int scale) {
  // Floor rounds down even below the edge: pixel 7 with edge 4 at scale 2 gives -1.
  return static_cast<int>(std::floor((device_pixel - edge * scale) / scale));
}

int ScaleFor96Dpi(int value, int dpi) {
  const long long scaled = static_cast<long long>(value) * dpi;
  // Rounds halves away from zero: 5 at 144 dpi gives 8, and -5 gives -8.
  return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

}  // namespace vesperdial
