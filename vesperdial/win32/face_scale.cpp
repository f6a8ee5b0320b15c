/*
 * Integer arithmetic for the face's whole-factor scale, the client-to-face pixel mapping and
 * 96-DPI positions.
 */
#include "face_scale.h"

namespace vesperdial {

int FaceScaleForDpi(int dpi) {
  const int scale = (dpi + 48) / 96;
  return scale < 1 ? 1 : scale;
}

int ToFacePixel(int client_pixel, int scale) {
  const int quotient = client_pixel / scale;
  // Division truncates toward zero, so -3 / 2 gives -1, which is moved down to -2.
  return (client_pixel % scale != 0 && client_pixel < 0) ? quotient - 1 : quotient;
}

int ScaleFor96Dpi(int value, int dpi) {
  const long long scaled = static_cast<long long>(value) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

}  // namespace vesperdial
