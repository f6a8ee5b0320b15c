// Which hot spot of the face a point falls in. Coordinates are signed face pixels, so points
// left of or above the face (on the window's edge) are simply in no spot.
#pragma once

namespace vesperdial {

inline constexpr int SpotNone = 0;
inline constexpr int SpotClose = 24;
inline constexpr int SpotLink = 25;

// SpotClose inside CloseSpot, else SpotLink inside LinkSpot, else SpotNone.
int HitTestHotSpot(int x, int y);

}  // namespace vesperdial
