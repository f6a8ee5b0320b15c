// The file system of a POSIX system, read only. A search reads the directory through its
// own descriptor, and an entry's attributes come from its type as the directory reports it, so
// an entry normally costs no system call of its own; lengths are asked relative to the
// directory. Paths longer than PATH_MAX work: such a path is opened in parts.
//
// During a walk, each directory below the walked one is opened from its parent's descriptor,
// held from the parent's search until its last subdirectory has been opened, without following
// a link; where the parent is no longer held, from the walked directory without following a
// link at any step (openat2 with RESOLVE_NO_SYMLINKS, or a chain of openat with O_NOFOLLOW
// where the kernel lacks it). Searches may run on several threads at once.
//
// A symbolic link is an entry of its own: a file, never searched into. Its length is that of
// the file it points to. Every descriptor is closed on exec.
#pragma once

#include <memory>
#include <string>

#include "file_system.h"

namespace ledgerly {

class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem();
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  void BeginWalk(const std::string& root) override;
  void EndWalk() override;
  SearchResult SearchDirectory(const std::string& dir_path, bool with_lengths,
                               DirectoryEntries* entries) override;
  SearchResult SearchDirectoryInParts(
      const std::string& dir_path, bool with_lengths, std::size_t part_entries,
      DirectoryEntries* part,
      const std::function<void(const DirectoryEntries&)>& take_part) override;
  bool ReadSubfolders(const std::string& dir_path, std::vector<std::string>* names) override;

 private:
  struct HeldParents;

  // The search of SearchDirectory, giving parts to `take_part` when there is one.
  SearchResult Search(const std::string& dir_path, bool with_lengths, std::size_t part_entries,
                      DirectoryEntries* entries,
                      const std::function<void(const DirectoryEntries&)>* take_part);

  std::string root_;  // ends in '/'; empty outside a walk
  int root_fd_ = -1;
  std::unique_ptr<HeldParents> held_;
};

}  // namespace ledgerly
