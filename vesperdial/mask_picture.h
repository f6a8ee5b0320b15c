// The mask picture: a 178 x 60 one-bit device-independent bitmap (header, two-entry colour
// table, bottom-up rows of 24 bytes, two trailing zero bytes) embedded in the program from
// mask_picture.dib. Its black pixels add the labels, brackets and close box to the face.
#pragma once

#include <array>
#include <cstdint>

#include "face_data.h"

namespace vesperdial {

inline constexpr std::size_t kMaskPictureSize = 40 + 2 * 4 + 24 * 60 + 2;

// The bytes of the bitmap exactly as stored in mask_picture.dib.
extern const std::array<std::uint8_t, kMaskPictureSize> MaskPicture;

// The picture as one colour a face pixel, in 0xAARRGGBB: a face pixel is ANDed with it, so
// white leaves the face as it is and black turns it black.
using MaskPlane = std::array<std::uint32_t, kFaceWidth * kFaceHeight>;

// Expands MaskPicture through its own header and colour table.
const MaskPlane& MaskPictureColours();

}  // namespace vesperdial
