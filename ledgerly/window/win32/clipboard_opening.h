// Opening the clipboard for Copy and Copy Whole Listing: OpenClipboard fails while another
// program has it open, which is mostly a moment, so it is tried again for a short while.
#pragma once

#include <windows.h>

namespace ledgerly {

// Opens the clipboard for `owner`; false when it stayed busy for all the attempts.
bool OpenClipboardPatiently(HWND owner);

}  // namespace ledgerly
