#include "mask_picture.h"

namespace vesperdial {
namespace {

std::uint32_t ReadUint32(std::size_t offset) {
  return std::uint32_t{MaskPicture[offset]} | std::uint32_t{MaskPicture[offset + 1]} << 8 |
         std::uint32_t{MaskPicture[offset + 2]} << 16 |
         std::uint32_t{MaskPicture[offset + 3]} << 24;
}

MaskPlane Expand() {
  // The embedded file is fixed, so its layout is known; the header is still read for where the
  // rows start and in which direction they run, so an edited file is read as it says.
  const std::uint32_t header_size = ReadUint32(0);
  const auto height = static_cast<std::int32_t>(ReadUint32(8));
  const std::size_t stride = 24;
  const std::size_t bits = header_size + 2 * 4;
  std::array<std::uint32_t, 2> colours{};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t at = header_size + 4 * i;
    colours[i] = 0xFF000000u | std::uint32_t{MaskPicture[at + 2]} << 16 |
                 std::uint32_t{MaskPicture[at + 1]} << 8 | MaskPicture[at];
  }
  MaskPlane plane{};
  for (int y = 0; y < kFaceHeight; ++y) {
    const int stored_row = height > 0 ? kFaceHeight - 1 - y : y;
    const std::uint8_t* row = MaskPicture.data() + bits + stride * stored_row;
    for (int x = 0; x < kFaceWidth; ++x) {
      const int bit = (row[x / 8] >> (7 - x % 8)) & 1;
      plane[y * kFaceWidth + x] = colours[bit];
    }
  }
  return plane;
}

}  // namespace

const MaskPlane& MaskPictureColours() {
  static const MaskPlane plane = Expand();
  return plane;
}

}  // namespace vesperdial
