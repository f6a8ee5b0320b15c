// What the listing engine shows in the main window: the text box, the status label and the
// busy pointer. It only ever tells the window; what to list comes in as values. The Qt and
// Win32 forms implement it; tests use a recording fake.
#pragma once

#include <string>

#include "listing_options.h"
#include "listing_status.h"

namespace ledgerly {

class ListingWindow {
 public:
  virtual ~ListingWindow() = default;

  // Replaces the whole text of txtMain.
  virtual void SetListingText(std::u16string text) = 0;
  // Replaces the caption of lblInfo.
  virtual void SetInfoCaption(const std::u16string& caption) = 0;
  // Paints lblInfo at once, so that "Working..." shows before the listing has any line.
  virtual void RepaintInfo() = 0;
  // The hourglass over the whole program while a listing runs, the default pointer after.
  virtual void SetBusyPointer(bool busy) = 0;
  // Where the user now stands in the listing (lblInfo's tooltip and pointer, whether Show
  // Next Batch is offered): at the start of a listing and after every batch.
  virtual void ShowListingStatus(const ListingStatus& status) = 0;
};

}  // namespace ledgerly
