// vesperdial for Windows: the desktop clock as a native Win32 program. The process always ends
// with exit code 0, whatever the clock's message loop answered.
#include <windows.h>

#include "clock_surfaces.h"
#include "clock_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  vesperdial::AppInstance = GetModuleHandleA(nullptr);
  vesperdial::RunClock(vesperdial::AppInstance, nullptr, nullptr, SW_SHOWNORMAL);
  ExitProcess(0);
}
