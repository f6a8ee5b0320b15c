// The iterative walk of a listed directory. A work list of relative directory paths takes
// the place of recursion, and each directory's entries are taken in full, in the order its
// search gave them, before the next directory is taken. Worker threads may read the
// directories at the front of the work list ahead of the walk; what the walk does with them
// is the same either way.
#pragma once

#include <string>

#include "entry_line.h"
#include "entry_list.h"
#include "file_system.h"
#include "listing_control.h"
#include "listing_options.h"

namespace ledgerly {

// Walks `sRoot` (ending in the file system's separator) and appends one line per file and per
// searched directory below it to `colLines`, in the order of the searches, subdirectories
// depth first and each directory's subdirectories in the reverse of the order in which its
// search gave them. Subdirectories are searched only with `options.sub_dirs`; without it the
// result says whether the directory has subdirectories that were left out. A stop requested
// through `control` ends the walk early with the lines made until then.
bool WalkDirectories(FileSystem& file_system, const ListingOptions& options,
                     EntryLineBuilder& lines, const std::string& sRoot, EntryList& colLines,
                     const ListingControl& control = {});

}  // namespace ledgerly
