// Messages the probe sends a window, as the system or a person would, and what came of them.
#pragma once

#include <windows.h>

// What the close box sends (posted: the program may ask or take its time).
void PostCloseBox(HWND window);
// Whether the window handles a message within `milliseconds`, as the system asks before it
// marks a window as not responding; prints "answered=1 ms=N" or "answered=0". 0 when it did.
int CheckAnswers(HWND window, UINT milliseconds);
// The process that owns `window`, opened to wait for its end; null when it cannot be.
HANDLE OpenWindowProcess(HWND window);
// Waits up to `milliseconds` for `window` to go and then for `process` (then closed) to end,
// counting from `since` (a GetTickCount value); prints "window-gone-ms=N ended=1 ms=N" or what
// did not happen as "=0". 0 when the process ended.
int WaitForProcessEnd(HWND window, HANDLE process, DWORD since, DWORD milliseconds);
// What the end of the user's session sends; prints the program's answer to the query.
void SendEndOfSession(HWND window);
// Paints the client area black behind the program's back just after a change of the second,
// sends WM_TIMER with `id`, and checks that the black stays and the window does not move; then,
// as the check's own control, that the program's next per-second repaint replaces it.
// 0 when both hold, else 1.
int CheckTimerIsIgnored(HWND window, UINT_PTR id);
