// Copy and Copy Whole Listing on Linux: the text is offered to the clipboard, and tried again
// for a short while when the platform refuses it (an X server that gives the selection to
// another program in the same moment, say), as the Windows form does with a busy clipboard.
#pragma once

#include <QString>
#include <functional>

namespace ledgerly {

// One offer of `text` to the application's clipboard, emptied first; true when the clipboard
// then holds it.
bool OfferToClipboard(const QString& text);

// Offers `text` through `offer` until it is taken or the attempts of clipboard_attempts.h run
// out; false when every offer was refused.
bool PutOnClipboard(const std::function<bool(const QString&)>& offer, const QString& text);

}  // namespace ledgerly
