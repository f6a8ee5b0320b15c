// A window as it is on the screen, saved as a PNG.
#pragma once

#include <windows.h>

// 0, or 4 when the file cannot be written.
int SaveWindowShot(HWND window, const char* png_file);
