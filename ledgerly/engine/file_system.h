// The file system as the listing engine sees it: one directory search at a time, the
// attributes of an entry and the length of a file, and how this system writes its paths and
// shows its names. Paths are the system's own names as bytes (on Windows, UTF-16 carried as
// WTF-8), with the system's separator between components. Nothing here writes to the disk.
//
// PosixFileSystem and Win32FileSystem are the real implementations; tests use FakeFileSystem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledgerly {

// Attribute bit that marks a directory.
inline constexpr std::uint32_t kDirectoryAttribute = 16;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Marks the start of a walk of `root` (which ends in the separator). Until EndWalk, a file
  // system that can reaches each directory below `root` from its parent without following a
  // symbolic link at any step, so that what is searched is what the parent's search reported,
  // even when a link took the directory's place meanwhile; such a search fails (PosixFileSystem
  // does; Win32FileSystem says what it cannot). `root` itself, the directory the user picked,
  // is opened as given, and so is any path outside it. A file system without links (an
  // in-memory one) has nothing to do here.
  virtual void BeginWalk(const std::string& root) { (void)root; }
  // Ends the walk and lets go of what it held, so that no directory stays open (and its
  // volume busy) between listings.
  virtual void EndWalk() {}

  // Starts a search of the directory `dir_path` (which ends in the separator) and ends any
  // search that was open. Gives its first name in `name`, "." and ".." included, in the
  // system's own order. Returns false, and gives no name, when the directory cannot be
  // searched (missing, refused, not a directory) or holds nothing.
  virtual bool StartSearch(const std::string& dir_path, std::string* name) = 0;

  // Gives the next name of the open search. Returns false after its last name, and also
  // when reading fails midway, which ends the search: the same name is never given twice.
  virtual bool NextName(std::string* name) = 0;

  // The attribute bits of the entry at `path` itself: a link (a symbolic link, a junction)
  // is not followed and counts as a file. Empty when the entry cannot be queried.
  virtual std::optional<std::uint32_t> Attributes(const std::string& path) = 0;

  // The length in bytes of the file at `path`, following links. Empty when the path names
  // no file that can be measured: missing, refused, a directory, a link to a directory, a
  // dangling link, or a path that ends in the separator.
  virtual std::optional<std::int64_t> FileLength(const std::string& path) = 0;

  // How this system writes paths. The defaults are those of a POSIX system: '/' between
  // components and at the end of a directory's path, "." and ".." for a directory itself
  // and its parent, names as UTF-8.
  virtual char Separator() const { return '/'; }
  virtual std::string_view SelfName() const { return "."; }
  virtual std::string_view ParentName() const { return ".."; }

  // Writes the text that shows `path` (a name or a relative path of this system) in a
  // line at `out`, which has room for path.size() units, and returns the end of what was
  // written. One path is always one line: control characters show as '?', and what does not
  // decode shows as U+FFFD. Printable ASCII (0x20 to 0x7E) always shows as itself, so lines
  // of such paths are made without asking.
  virtual char16_t* WriteDisplayText(char16_t* out, std::string_view path) const;
};

}  // namespace ledgerly
