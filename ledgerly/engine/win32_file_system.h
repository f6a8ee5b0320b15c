// The file system of Windows, read only. A search is FindFirstFileExW / FindNextFileW (basic
// information, large fetches), and the attributes and the 64-bit length of the name it just
// gave come from the search's own data, so a listing with sizes costs no call per file.
// Paths are UTF-16 carried as WTF-8 (wtf8.h), so that a name with an unpaired surrogate is
// still walked; they are handed to the system in the \\?\ form, so paths longer than
// MAX_PATH work.
//
// A link (a symbolic link, a junction, any reparse point that stands for another name) is an
// entry of its own: a file, never searched into, so a junction loop cannot make a walk
// endless. The length of a file link is that of its target; a link to a directory and a
// dangling link have none.
//
// BeginWalk's guard is not kept here: a search opens its directory by path, so a directory
// swapped for a junction in the moment between its parent's search and its own would be
// searched through once. Links the searches report are never followed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "file_system.h"

namespace ledgerly {

class Win32FileSystem final : public FileSystem {
 public:
  Win32FileSystem();
  ~Win32FileSystem() override;
  Win32FileSystem(const Win32FileSystem&) = delete;
  Win32FileSystem& operator=(const Win32FileSystem&) = delete;

  bool StartSearch(const std::string& dir_path, std::string* name) override;
  bool NextName(std::string* name) override;
  std::optional<std::uint32_t> Attributes(const std::string& path) override;
  std::optional<std::int64_t> FileLength(const std::string& path) override;

  char Separator() const override { return '\\'; }
  // Names are UTF-16: an unpaired surrogate shows as U+FFFD, control characters as '?'.
  char16_t* WriteDisplayText(char16_t* out, std::string_view path) const override;

 private:
  struct Search;

  void EndSearch();

  std::unique_ptr<Search> search_;
};

// A path as Windows gives it (UTF-16, valid or not) in the engine's form, and back.
std::string EnginePathFromWide(std::wstring_view path);
std::wstring WideFromEnginePath(std::string_view path);

// The form of an engine path that Win32 calls take at any length: "C:\dir" becomes
// "\\?\C:\dir" and "\\server\share" "\\?\UNC\server\share"; a relative path, one rooted on
// the current drive, or one with "." or ".." components or '/' is made whole first.
std::wstring Win32LongPath(std::string_view path);

}  // namespace ledgerly
