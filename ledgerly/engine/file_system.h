// The file system as the listing engine sees it: the search of a whole directory, which gives
// each entry's name with its attributes (and, when asked, its length) as the system's search
// reports them, and how this system writes its paths and shows its names. Paths are the
// system's own names as bytes (on Windows, UTF-16 carried as WTF-8), with the system's
// separator between components. Nothing here writes to the disk.
//
// PosixFileSystem and Win32FileSystem are the real implementations; tests use FakeFileSystem.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "directory_entries.h"

namespace ledgerly {

// What a search of a directory came to.
enum class SearchResult {
  // Its entries were given: all of them, or those read before the search failed midway.
  kListed,
  // It cannot be searched (missing, refused, not a directory, a link in the walk's way), and
  // gave nothing: a walk passes over it.
  kNotSearchable,
  // The system ran out of what a search needs for now (open files, memory), and nothing was
  // given: the same search may list it once other searches let go of theirs.
  kTryAgain,
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Marks the start of a walk of `root` (which ends in the separator). Until EndWalk, a file
  // system that can reaches each directory below `root` from its parent without following a
  // link at any step, so that what is searched is what the parent's search reported, even
  // when a link took the directory's place meanwhile; such a search fails. `root` itself, the
  // directory the user picked, is opened as given, and so is any path outside it. A file
  // system without links (an in-memory one) has nothing to do here.
  //
  // Between BeginWalk and EndWalk, SearchDirectory may be called from several threads at
  // once (the walk reads ahead); everything else is called from one thread.
  virtual void BeginWalk(const std::string& root) { (void)root; }
  // Ends the walk and lets go of what it held, so that no directory stays open (and its
  // volume busy) between listings. No search is running when it is called.
  virtual void EndWalk() {}

  // Replaces `entries` with those of the directory `dir_path` (which ends in the separator),
  // "." and ".." included, in the system's own order, each with its attributes and, when
  // `with_lengths`, a file's length. Gives no entries unless the result is kListed. A search
  // that fails midway gives the entries read until then: no entry is ever given twice.
  virtual SearchResult SearchDirectory(const std::string& dir_path, bool with_lengths,
                               DirectoryEntries* entries) = 0;

  // Searches as SearchDirectory does, but gives the entries in parts, one after the other in
  // the same order, so that a large directory's entries are never all held at once: each time
  // `part` holds about `part_entries` of them (the last part fewer), it is passed to
  // `take_part` and then filled anew. Gives nothing unless the result is kListed. The default
  // gives the whole directory as one part.
  virtual SearchResult SearchDirectoryInParts(
      const std::string& dir_path, bool with_lengths, std::size_t part_entries,
      DirectoryEntries* part, const std::function<void(const DirectoryEntries&)>& take_part);

  // Replaces `names` with the names of the folders directly inside `dir_path`, as a directory
  // list shows them: hidden ones included, "." and ".." left out, in the system's order. Unlike
  // a search, it shows a link to a folder as a folder. Returns false when `dir_path` cannot be
  // read. The default takes the directories a search gives.
  virtual bool ReadSubfolders(const std::string& dir_path, std::vector<std::string>* names);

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
