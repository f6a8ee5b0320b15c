/*
 * Names the hot spot under a face point, giving Close precedence over Link.
 */
#include "hot_spots.h"

#include "face_data.h"

namespace vesperdial {

int HitTestHotSpot(int x, int y) {
  if (CloseSpot.Contains(x, y)) return SpotClose;
  if (LinkSpot.Contains(x, y)) return SpotLink;
  return SpotNone;
}

}  // namespace vesperdial
