// A PNG of 8-bit RGB rows, its pixel data in stored (uncompressed) deflate blocks: enough for
// screenshots, with no library the target would have to carry.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
