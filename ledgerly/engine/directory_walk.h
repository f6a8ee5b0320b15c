// The iterative walk of a listed directory. A work list of relative directory paths takes
// the place of recursion, each directory is searched to its end before the next one is
// taken, and so at most one search is ever open.
#pragma once

#include <string>

#include "entry_line.h"
#include "entry_list.h"
#include "file_system.h"
#include "listing_window.h"

namespace ledgerly {

// Walks `sRoot` (ending in the file system's separator) and appends one line per file and per searched directory
// below it to `colLines`, in the order of the searches, subdirectories depth first and each
// directory's subdirectories in the reverse of the order in which its search gave them.
// Subdirectories are searched only while Scan Subdirectories is checked in `window`.
void WalkDirectories(FileSystem& file_system, const ListingWindow& window, EntryLineBuilder& lines,
                     const std::string& sRoot, EntryList& colLines);

}  // namespace ledgerly
