/*
 * Finds a visible top-level window by title and, optionally, class, converting the UTF-8 arguments
 * to wide text. WaitForTopLevel repeats that lookup until a deadline, and RequireTopLevel ends the
 * process with code 1 when it fails.
 */
#include "find_window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "probe_text.h"

HWND FindTopLevel(const char* class_name, const char* title) {
  const std::wstring wide_title = Wide(title);
  const std::wstring wide_class = class_name ? Wide(class_name) : std::wstring();
  HWND window = FindWindowW(class_name ? wide_class.c_str() : nullptr, wide_title.c_str());
  return window && IsWindowVisible(window) ? window : nullptr;
}

HWND WaitForTopLevel(const char* class_name, const char* title, double seconds) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    if (HWND window = FindTopLevel(class_name, title)) return window;
    // Comparing the signed difference keeps the deadline right when the tick count wraps.
    if (static_cast<std::int32_t>(until - GetTickCount()) <= 0) return nullptr;
    Sleep(20);
  }
}

HWND RequireTopLevel(const char* title) {
  HWND window = FindTopLevel(nullptr, title);
  if (!window) {
    std::fprintf(stderr, "no window \"%s\"\n", title);
    std::exit(1);
  }
  return window;
}
