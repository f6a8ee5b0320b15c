// What the listing engine shows in the main window: the text box, the status label and the
// busy pointer. It only ever tells the window; what to list comes in as values. The Qt and
// Win32 forms implement it; tests use a recording fake.
#pragma once

#include <string>

#include "listing_options.h"

namespace ledgerly {

class ListingWindow {
 public:
  virtual ~ListingWindow() = default;

  // Replaces the whole text of txtMain.
  virtual void SetListingText(std::u16string text) = 0;
  // Replaces the caption of lblInfo.
  virtual void SetInfoCaption(const std::u16string& caption) = 0;
  // Paints lblInfo at once: a listing holds the thread, so nothing else would.
  virtual void RepaintInfo() = 0;
  // The hourglass over the whole program while a listing runs, the default pointer after.
  virtual void SetBusyPointer(bool busy) = 0;
};

}  // namespace ledgerly
