/*
 * Opens the clipboard through TryClipboard, passing it the open attempt and a Sleep to call
 * between attempts.
 */
#include "clipboard_opening.h"

#include "clipboard_attempts.h"

namespace ledgerly {

bool OpenClipboardPatiently(HWND owner) {
  return TryClipboard([owner] { return OpenClipboard(owner) != 0; },
                      [](std::chrono::milliseconds wait) { Sleep(static_cast<DWORD>(wait.count())); });
}

}  // namespace ledgerly
