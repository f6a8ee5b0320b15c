// What lblInfo's tooltip says about the current listing, on both front ends: where the user
// stands and how much there is, or that there are no files, or why Copy or Copy Whole Listing
// copied nothing.
#pragma once

#include <string>

#include "listing_status.h"

namespace ledgerly {

// "Batch 3 of 99 · 80,063 lines"; "No files", with a hint when Scan Subdirectories would list
// subfolders; "Stopped · 12,345 lines (not complete)" (and the batch, when there are several)
// for a listing stopped before its end; "" while no listing has ended.
std::u16string InfoTooltip(const ListingStatus& status);

// The tooltip when the whole listing could not be put on the clipboard.
inline constexpr char16_t kWholeListingTooLarge[] =
    u"The whole listing is too large for the clipboard; nothing was copied.";

// The tooltip when another program held the clipboard for longer than Copy waits.
inline constexpr char16_t kClipboardBusy[] =
    u"The clipboard is busy in another program; nothing was copied.";

}  // namespace ledgerly
