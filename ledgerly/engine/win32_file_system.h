// The file system of Windows, read only. A directory is opened as a handle and read through
// it with NtQueryDirectoryFile in large batches; each entry's attributes, 64-bit length and
// reparse tag come with its name, so a listing with sizes costs no call per file (but one
// open of the target of each file link). Paths are UTF-16 carried as WTF-8 (win32_paths.h),
// so that a name with an unpaired surrogate is still walked; a directory opened by its whole
// path is named in the \\?\ form, so paths longer than MAX_PATH work.
//
// A link (a symbolic link, a junction, any reparse point that stands for another name) is an
// entry of its own: a file, never searched into, so a junction loop cannot make a walk
// endless. The length of a file link is that of its target; a link to a directory and a
// dangling link have none.
//
// During a walk, each directory below the walked one is opened relative to its parent's
// handle without following a reparse point, and refused when what was opened is such a link
// or not the directory the parent's search reported (its file id differs), so a directory
// swapped for a link after its parent's search is not searched through. The handles of
// directories whose subdirectories are still to come are held (a bounded number, shared by
// the threads that search) until their last subdirectory is opened or the walk ends.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "file_system.h"

namespace ledgerly {

class Win32FileSystem final : public FileSystem {
 public:
  // With `file_ids` false, directories are read as on a file system that refuses to give
  // file ids (as some shares do): without them, and so with no check of a subdirectory's id.
  explicit Win32FileSystem(bool file_ids = true);
  ~Win32FileSystem() override;
  Win32FileSystem(const Win32FileSystem&) = delete;
  Win32FileSystem& operator=(const Win32FileSystem&) = delete;

  void BeginWalk(const std::string& root) override;
  void EndWalk() override;
  // A junction or a link to a folder shows as the folder it stands for.
  bool ReadSubfolders(const std::string& dir_path, std::vector<std::string>* names) override;
  SearchResult SearchDirectory(const std::string& dir_path, bool with_lengths,
                               DirectoryEntries* entries) override;
  SearchResult SearchDirectoryInParts(
      const std::string& dir_path, bool with_lengths, std::size_t part_entries,
      DirectoryEntries* part,
      const std::function<void(const DirectoryEntries&)>& take_part) override;

  char Separator() const override { return '\\'; }
  // Names are UTF-16: an unpaired surrogate shows as U+FFFD, control characters as '?'.
  char16_t* WriteDisplayText(char16_t* out, std::string_view path) const override;

 private:
  struct Walk;

  // The search of SearchDirectory, giving parts to `take_part` when there is one.
  SearchResult Search(const std::string& dir_path, bool with_lengths, std::size_t part_entries,
                      DirectoryEntries* entries,
                      const std::function<void(const DirectoryEntries&)>* take_part);

  std::unique_ptr<Walk> walk_;
};

}  // namespace ledgerly
