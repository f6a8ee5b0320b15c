// Where the user stands in the current listing, as the window shows it around lblInfo: which
// batch txtMain holds, how many there are, how many lines, and whether another batch follows.
#pragma once

#include <cstddef>

namespace ledgerly {

struct ListingStatus {
  // A listing has shown its first batch (or found no line); false while none has ended.
  bool listed = false;
  // The batch txtMain shows, counted from 1, of batch_count; both 0 for a listing of no line.
  std::size_t batch = 0;
  std::size_t batch_count = 0;
  std::size_t line_count = 0;
  // A click on lblInfo would show another batch now.
  bool has_next = false;
  // The listed folder has subfolders that Scan Subdirectories, being off, left out.
  bool unlisted_subfolders = false;
  // The listing was stopped before its end: its lines are those listed until then.
  bool stopped = false;
  // How the user's locale groups digits, as in the lines' sizes.
  char16_t thousands_separator = u',';
};

}  // namespace ledgerly
