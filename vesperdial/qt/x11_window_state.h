// Window states that Qt has no flag for, set on X11 where a window manager and panels read them.
#pragma once

class QWindow;

namespace vesperdial {

// Asks the desktop to leave the window out of its taskbar and pager (_NET_WM_STATE_SKIP_TASKBAR
// and _NET_WM_STATE_SKIP_PAGER). Must run before the window is mapped: a window manager reads
// _NET_WM_STATE when it takes the window on, and Qt adds its own states to the ones found there
// when it maps it. Does nothing on other window systems.
void SkipTaskbarAndPager(QWindow& window);

}  // namespace vesperdial
