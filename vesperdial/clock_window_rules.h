// What the clock's two windows share beyond the face: how often they look at the time, where
// they first appear, the whole factor the face is drawn at on a dense screen, and which face
// pixel lies under a point. Each window only asks its toolkit for the figures these take.
#pragma once

namespace vesperdial {

// The time is polled this often; the face changes only when the second does.
inline constexpr int kTimerPeriodMs = 100;

// Where the window first appears, in pixels of a 96-DPI screen.
inline constexpr int kClockX = 200;
inline constexpr int kClockY = 100;

// The whole factor nearest the device pixel ratio (dots per inch / 96), at least 1; halves
// round up, so 144 DPI (1.5) gives 2. Every face dot becomes k x k device pixels.
int FaceScale(double device_pixel_ratio);

// The face pixel under device pixel `device_pixel` of a window whose face starts `edge` face
// pixels in (the Qt window's own sunken edge; 0 where the system draws the edge outside the
// client area), at factor `scale`. Rounds down also left of and above the face, so a point on
// the edge never lands in a hot spot.
int FacePixelAt(double device_pixel, int edge, int scale);

// A screen position given for 96 DPI, read at `dpi` (the way Windows places a 96-DPI program);
// halves round away from zero.
int ScaleFor96Dpi(int value, int dpi);

}  // namespace vesperdial
