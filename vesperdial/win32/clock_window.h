// The Win32 clock window: class "KV32CLASS", title "VESPERDIAL", a WS_POPUP tool window with a
// sunken edge around its face, always on top, ticking on timer ClockTimerId every 100 ms.
#pragma once

#include <windows.h>

namespace vesperdial {

inline constexpr UINT_PTR ClockTimerId = 14152;
inline constexpr char kClockClassName[] = "KV32CLASS";
inline constexpr char kClockTitle[] = "VESPERDIAL";
inline constexpr char kHomePage[] = "https://vesperdial.example/";

// Registers the class, creates and shows the window and runs the message loop; answers the
// quit message's wParam, or 0 at once when the class, the window or a surface cannot be made.
int RunClock(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

LRESULT CALLBACK ClockWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vesperdial
