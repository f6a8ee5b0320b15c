/*
 * Tries the clipboard once at once, then once after each listed pause, stopping at the first
 * success. That makes five attempts at most.
 */
#include "clipboard_attempts.h"

namespace ledgerly {

bool TryClipboard(const std::function<bool()>& attempt,
                  const std::function<void(std::chrono::milliseconds)>& pause) {
  if (attempt()) return true;
  for (const std::chrono::milliseconds wait : kClipboardPauses) {
    pause(wait);
    if (attempt()) return true;
  }
  return false;
}

}  // namespace ledgerly
