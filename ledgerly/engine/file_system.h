// The file system as the listing engine sees it: one directory search at a time, the
// attributes of an entry and the length of a file. Paths are the system's own bytes with
// '/' as separator. Nothing here writes to the disk.
//
// PosixFileSystem is the real implementation; tests use FakeFileSystem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ledgerly {

// Attribute bit that marks a directory.
inline constexpr std::uint32_t kDirectoryAttribute = 16;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Marks the start of a walk of `root` (which ends in '/'). Until EndWalk, a directory below
  // `root` is reached from its parent without following a symbolic link at any step, so
  // that what is searched is what the parent's search reported, even when a link took the
  // directory's place meanwhile; such a search fails. `root` itself, the directory the user
  // picked, is opened as given, and so is any path outside it. A file system without links
  // (an in-memory one) has nothing to do here.
  virtual void BeginWalk(const std::string& root) { (void)root; }
  // Ends the walk and lets go of what it held, so that no directory stays open (and its
  // volume busy) between listings.
  virtual void EndWalk() {}

  // Starts a search of the directory `dir_path` (which ends in '/') and ends any search
  // that was open. Gives its first name in `name`, "." and ".." included, in the system's
  // own order. Returns false, and gives no name, when the directory cannot be searched
  // (missing, refused, not a directory) or holds nothing.
  virtual bool StartSearch(const std::string& dir_path, std::string* name) = 0;

  // Gives the next name of the open search. Returns false after its last name, and also
  // when reading fails midway, which ends the search: the same name is never given twice.
  virtual bool NextName(std::string* name) = 0;

  // The attribute bits of the entry at `path` itself: a symbolic link is not followed and
  // counts as a file. Empty when the entry cannot be queried.
  virtual std::optional<std::uint32_t> Attributes(const std::string& path) = 0;

  // The length in bytes of the file at `path`, following symbolic links. Empty when the
  // path names no file that can be measured: missing, refused, a directory, a dangling
  // link, or a path that ends in '/'.
  virtual std::optional<std::int64_t> FileLength(const std::string& path) = 0;
};

}  // namespace ledgerly
