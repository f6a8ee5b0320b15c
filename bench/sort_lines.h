// The --sort-lines mode of ledgerly-dump: sorts the lines of a text file with the listing's
// own sort, so that its speed and its order can be set against other sorting tools.
#pragma once

#include <string>

namespace ledgerly {

// Reads the file at `path` (in the file system's own form) as UTF-8 lines separated by LF, sorts
// them with SortCollection and writes them to standard output, each followed by LF. A last line
// without LF counts as a line. Each line is decoded as a listing shows a name: every ill-formed
// UTF-8 sequence becomes one U+FFFD and control characters become '?'. Tells on standard error how
// long each stage took. Returns the exit code: 0, or 1 after one line on standard error when the
// file cannot be read, the lines do not fit in memory or the output cannot be written.
int SortLinesMain(const std::string& path);

}  // namespace ledgerly
