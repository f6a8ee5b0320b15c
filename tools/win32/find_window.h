// The one way the probe finds the window a command is about: a visible top-level window by
// its title and, when given, its class (UTF-8 on the command line).
#pragma once

#include <windows.h>

// nullptr when there is no such visible window. class_name may be nullptr (any class).
HWND FindTopLevel(const char* class_name, const char* title);
// Polls every 20 ms for up to `seconds` (fractions allowed); nullptr when it never appears.
HWND WaitForTopLevel(const char* class_name, const char* title, double seconds);
// The window titled `title`, or the probe ends with exit code 1 and says so on stderr.
HWND RequireTopLevel(const char* title);
