/*
 * Copies the screen pixels under a window's outer rectangle into a PNG file. ScreenPixels blits
 * that area into a 32-bit DIB and reorders it to RGB, EncodePng wraps it, and SaveWindowShot
 * writes the bytes. Whatever overlaps the window on screen is captured too.
 */
#include "screenshot.h"

#include <cstdint>
#include <string>
#include <vector>

#include "png_encode.h"
#include "probe_text.h"

namespace {

// The screen's pixels under `r`, as RGB rows.
std::vector<std::uint8_t> ScreenPixels(const RECT& r) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A negative height makes the DIB top-down, so row 0 is the top row, as PNG expects.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  // Flushes GDI so the blit has finished before the pixel memory is read.
  GdiFlush();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  const auto* bgra = static_cast<const std::uint8_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    // DIB pixels are stored as blue, green, red, unused; this swaps them to red, green, blue.
    rgb[i * 3] = bgra[i * 4 + 2];
    rgb[i * 3 + 1] = bgra[i * 4 + 1];
    rgb[i * 3 + 2] = bgra[i * 4];
  }
  // The old bitmap goes back into the memory DC before the DIB is deleted, and resources are freed
  // in the reverse order of creation.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return rgb;
}

}  // namespace

int SaveWindowShot(HWND window, const char* png_file) {
  RECT r{};
  GetWindowRect(window, &r);
  const std::vector<std::uint8_t> png =
      EncodePng(r.right - r.left, r.bottom - r.top, ScreenPixels(r));
  HANDLE out =
      CreateFileW(Wide(png_file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 4;
  DWORD written = 0;
  WriteFile(out, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
  CloseHandle(out);
  return 0;
}
