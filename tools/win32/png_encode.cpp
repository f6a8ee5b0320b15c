/*
 * Builds a complete PNG file in memory from top-down 8-bit RGB rows: the signature, an IHDR chunk,
 * one IDAT chunk holding a zlib stream of stored deflate blocks, and an empty IEND. Every chunk
 * goes through one lambda, which writes its big-endian length, its type, its data and a CRC-32
 * over type plus data, using a table built on entry. The caller must supply width*height*3 bytes
 * of rgb.
 */
#include "png_encode.h"

#include <algorithm>
#include <cstddef>

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::uint32_t table[256];
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // This is the reflected CRC-32 table that PNG uses; each entry is n run through eight
    // shift-and-xor steps.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  auto chunk = [&](const char* kind, const std::vector<std::uint8_t>& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(kind, kind + 4);
    body.insert(body.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : body) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc ^ 0xFFFFFFFFu);
  };
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  // Bit depth 8, colour type 2 (truecolour RGB), then compression, filter and interlace methods,
  // all 0.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk("IHDR", header);

  std::vector<std::uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    // Filter type 0 (None) goes before each row, so a 100-pixel row takes 1 + 300 bytes.
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // The `at == 0` test still emits one empty final block when raw is empty. For example, 1000x100
  // gives 100*3001 = 300100 bytes: four full 65535-byte blocks, then a final one of 37960.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    // The first byte of each block is 1 for the final block; the block type 00 means stored.
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                       static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (n == 0) break;
  }
  // Adler-32 of the uncompressed bytes, appended big-endian as the zlib trailer.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}
