// The file system of a POSIX system, read only. A search reads the directory through its
// own descriptor, and the attributes of the name it just gave come from the entry's type as
// the directory reports it, so an entry normally costs no system call of its own. Lengths
// of entries of the open directory are asked relative to it. Paths longer than PATH_MAX work:
// such a directory is opened one component at a time.
//
// During a walk, the directories below the walked one are opened from their parent's
// descriptor without following links, and the directories on the way to the directory
// searched last are kept open (a searched one as its own stream, so holding it costs no
// further descriptor), so that the next one, nearly always a child of one of them, costs a
// single openat.
//
// A symbolic link is an entry of its own: a file, never searched into. Its length is that of
// the file it points to. Every descriptor is closed on exec.
#pragma once

#include <memory>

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
  bool StartSearch(const std::string& dir_path, std::string* name) override;
  bool NextName(std::string* name) override;
  std::optional<std::uint32_t> Attributes(const std::string& path) override;
  std::optional<std::int64_t> FileLength(const std::string& path) override;

 private:
  struct Search;
  struct WalkPath;

  void EndSearch();

  std::unique_ptr<Search> search_;
  std::unique_ptr<WalkPath> walk_;
};

}  // namespace ledgerly
