// The --sort-lines mode of ledgerly-dump: sorts the lines of a text file with the listing's
// own sort, so that its speed and its order can be set against other sorting tools.
#pragma once

namespace ledgerly {

// Reads the file at `path` as UTF-8 lines separated by LF, sorts them with SortCollection
// and writes them to standard output, each followed by LF. A last line without LF counts
// as a line. Bytes that are not valid UTF-8 come out as U+FFFD. Tells on standard error
// how long each stage took. Returns the exit code: 0, or 1 after a message on standard
// error when the file cannot be read or the output cannot be written.
int SortLinesMain(const char* path);

}  // namespace ledgerly
