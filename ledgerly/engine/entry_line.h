// Entry lines: the text that stands for one file, or one searched subdirectory, in a
// listing. A line is the entry's relative path (without its extension unless Show
// Extensions is checked), then " - " and its length in "#,##0" form when Show File Size is
// checked and the length can be read, then CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry_list.h"
#include "file_system.h"
#include "listing_window.h"

namespace ledgerly {

// `sPath` without its last '.' and everything after it; unchanged when it holds no '.'.
// The cut is made anywhere in the path, so 'notes.old/readme' gives 'notes'.
std::u16string_view StripExtension(std::u16string_view sPath);
// The same on the file system's path: '.' never occurs inside a multi-byte character.
std::string_view StripExtension(std::string_view sPath);

// Builds the lines of one listing. It reads the two display options at every line, so a
// listing shows them as they stood while it was built.
class EntryLineBuilder {
 public:
  EntryLineBuilder(FileSystem& file_system, const ListingWindow& window,
                   char16_t thousands_separator);

  // Appends exactly one line for the entry `sRelPath` below `sRoot` (which ends in the
  // file system's separator). The length is that of sRoot + sRelPath, extension included;
  // a directory's line (its relative path ends in the separator) never carries one, and a
  // length that cannot be read leaves the size out.
  void AddEntry(std::string_view sRoot, std::string_view sRelPath, EntryList& colLines);

 private:
  // The line of a path of printable ASCII, made one byte a character.
  void AddLatin1Line(std::string_view name, std::optional<std::int64_t> length,
                     EntryList& colLines);

  FileSystem& file_system_;
  const ListingWindow& window_;
  char16_t thousands_separator_;
  // Reused for every entry, so that a line costs no allocation of its own.
  std::string full_path_;
  std::u16string line_;
  std::string latin1_line_;
};

}  // namespace ledgerly
