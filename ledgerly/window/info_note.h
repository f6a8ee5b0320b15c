// A note in lblInfo's tooltip about how the window came to show what it shows: a folder
// handed over from outside that could not be opened. It stands on the tooltip's first line,
// ahead of where the user stands in the listing, through the listing shown with it (the one
// the start-up gives, or the one on screen when a drop fails), and goes when the next listing
// starts: by then the user has moved on.
#pragma once

#include <string>

#include "listing_status.h"

namespace ledgerly {

class InfoNote {
 public:
  // Takes `note` while the listing stands at `status`.
  void Set(std::u16string note, const ListingStatus& status);

  // lblInfo's tooltip at `status`, the note first while it holds; the window asks at every
  // change of the status.
  std::u16string Tooltip(const ListingStatus& status);

 private:
  std::u16string note_;
  // A listing has been shown with the note: the next listing's start takes it away.
  bool shown_with_listing_ = false;
};

}  // namespace ledgerly
