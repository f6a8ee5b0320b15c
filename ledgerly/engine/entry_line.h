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
#include "listing_options.h"

namespace ledgerly {

// `sPath` without its last '.' and everything after it; unchanged when it holds no '.'.
// The cut is made anywhere in the path, so 'notes.old/readme' gives 'notes'.
std::u16string_view StripExtension(std::u16string_view sPath);
// The same on the file system's path: '.' never occurs inside a multi-byte character.
std::string_view StripExtension(std::string_view sPath);

// Builds the lines of one listing under the options it started with.
class EntryLineBuilder {
 public:
  EntryLineBuilder(const FileSystem& file_system, const ListingOptions& options);

  // Appends exactly one line for the file `name` in the directory `sRelDir` (relative to the
  // listed one: empty, or ending in the file system's separator). The size shows only with
  // Show File Size, and only when `length` is known.
  void AddFile(std::string_view sRelDir, std::string_view name,
               std::optional<std::int64_t> length, EntryList& colLines);
  // Appends exactly one line for the searched directory `sRelDir` (ending in the separator),
  // which never carries a size.
  void AddDirectory(std::string_view sRelDir, EntryList& colLines);

 private:
  // Appends the line of the path `head` + `tail` as shown.
  void AddLine(std::string_view head, std::string_view tail, std::optional<std::int64_t> length,
               EntryList& colLines);

  const FileSystem& file_system_;
  const bool extensions_;
  const bool file_sizes_;
  const char16_t thousands_separator_;
  // Reused for every entry, so that a line costs no allocation of its own.
  std::u16string line_;
  std::string latin1_line_;
};

}  // namespace ledgerly
