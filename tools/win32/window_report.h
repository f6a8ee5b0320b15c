// What the probe prints about a window, for the scripts to read.
#pragma once

#include <windows.h>

// "key=value" lines: styles, rectangle, client area and its origin, visibility, DPI, process.
void PrintWindowFacts(HWND window);
// One line for the window, one for each control in z-order (with the items of ledgerly's drive
// and directory lists and the figures of its text box), then the menus, depth first.
void PrintWindowDump(HWND window);
// The text of the tooltip that `window`'s thread shows now; 1 when none is shown.
int PrintShownTooltip(HWND window);
