// The clock's one request to the desktop: open an address with the shell's "open" verb.
#pragma once

#include <windows.h>

namespace vesperdial {

using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

// ShellExecuteA with no owner window, "open", the address, no parameters, no directory and
// SW_SHOW, inside a single-threaded COM apartment; its result is not examined. Tests hand in
// their own stand-in for ShellExecuteA.
void OpenInShell(const char* address, ShellExecuteFunction shell_execute = ShellExecuteA);

}  // namespace vesperdial
