// A file system made up on the fly for benchmarks: one directory, "/", whose search gives
// "." and ".." and then `count` file names of exactly `name_length` bytes, none of them
// stored anywhere. It lets a benchmark build a listing of any size without touching a disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "file_system.h"

namespace ledgerly {

class SyntheticFileSystem final : public FileSystem {
 public:
  SyntheticFileSystem(std::size_t count, std::size_t name_length)
      : count_(count), name_length_(name_length) {}

  bool StartSearch(const std::string& dir_path, std::string* name) override {
    given_ = 0;
    open_ = dir_path == "/";
    return NextName(name);
  }

  bool NextName(std::string* name) override {
    if (!open_ || given_ >= count_ + 2) return open_ = false;
    if (given_ < 2) {
      name->assign(given_ + 1, '.');  // "." then ".."
    } else {
      // 'Holiday photo 0000042.JPG' padded on the left to the wanted length.
      char number[32];
      std::snprintf(number, sizeof number, " photo %07zu.JPG", given_ - 2);
      name->assign(name_length_ > 18 ? name_length_ - 18 : 0, 'H');
      name->append(number);
    }
    ++given_;
    return true;
  }

  std::optional<std::uint32_t> Attributes(const std::string& path) override {
    const bool dot = path == "/." || path == "/..";
    return dot ? kDirectoryAttribute : 0;
  }

  std::optional<std::int64_t> FileLength(const std::string&) override { return 52311; }

 private:
  std::size_t count_;
  std::size_t name_length_;
  std::size_t given_ = 0;
  bool open_ = false;
};

}  // namespace ledgerly
