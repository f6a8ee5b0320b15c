#include "find_window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "probe_text.h"

HWND FindTopLevel(const char* className, const char* title) {
  const std::wstring wideTitle = Wide(title);
  const std::wstring wideClass = className ? Wide(className) : std::wstring();
  HWND window = FindWindowW(className ? wideClass.c_str() : nullptr, wideTitle.c_str());
  return window && IsWindowVisible(window) ? window : nullptr;
}

HWND WaitForTopLevel(const char* className, const char* title, double seconds) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    if (HWND window = FindTopLevel(className, title)) return window;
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
