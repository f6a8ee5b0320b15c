// Messages the probe sends a window, as the system or a person would, and what came of them.
#pragma once

#include <windows.h>

// What the close box sends (posted: the program may ask or take its time).
void PostCloseBox(HWND window);
// What the end of the user's session sends; prints the program's answer to the query.
void SendEndOfSession(HWND window);
// Paints the client area black behind the program's back just after a change of the second,
// sends WM_TIMER with `id`, and checks that the black stays and the window does not move; then,
// as the check's own control, that the program's next per-second repaint replaces it.
// 0 when both hold, else 1.
int CheckTimerIsIgnored(HWND window, UINT_PTR id);
