#include "face_scale.h"

namespace vesperdial {

int FaceScaleForDpi(int dpi) {
  const int scale = (dpi + 48) / 96;
  return scale < 1 ? 1 : scale;
}

int ToFacePixel(int clientPixel, int scale) {
  const int quotient = clientPixel / scale;
  return (clientPixel % scale != 0 && clientPixel < 0) ? quotient - 1 : quotient;
}

int ScaleFor96Dpi(int value, int dpi) {
  const long long scaled = static_cast<long long>(value) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

}  // namespace vesperdial
