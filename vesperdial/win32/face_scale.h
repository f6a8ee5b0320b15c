// Whole-factor scaling of the clock face on screens of more than 96 dots per inch: every face
// dot becomes k x k screen pixels, so the dot matrix stays crisp at any DPI.
#pragma once

namespace vesperdial {

// The whole factor nearest dpi / 96, at least 1 (halves round up: 144 DPI gives 2).
int FaceScaleForDpi(int dpi);

// The face pixel under a client pixel at factor `scale`; rounds down also left of and above the
// face, so a point on the edge never lands in a hot spot.
int ToFacePixel(int client_pixel, int scale);

// A screen position given for 96 DPI, read at `dpi` (the way Windows places a 96-DPI program).
int ScaleFor96Dpi(int value, int dpi);

}  // namespace vesperdial
