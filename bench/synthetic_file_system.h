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

  SearchResult SearchDirectory(const std::string& dir_path, bool with_lengths,
                               DirectoryEntries* entries) override {
    entries->Clear();
    if (dir_path != "/") return SearchResult::kNotSearchable;
    entries->Add(".", kDirectoryAttribute, std::nullopt);
    entries->Add("..", kDirectoryAttribute, std::nullopt);
    std::string name;
    for (std::size_t i = 0; i < count_; ++i) {
      // 'Holiday photo 0000042.JPG' padded on the left to the wanted length.
      char number[32];
      std::snprintf(number, sizeof number, " photo %07zu.JPG", i);
      name.assign(name_length_ > 18 ? name_length_ - 18 : 0, 'H');
      name.append(number);
      entries->Add(name, 0u, with_lengths ? std::optional<std::int64_t>(52311) : std::nullopt);
    }
    return SearchResult::kListed;
  }

 private:
  std::size_t count_;
  std::size_t name_length_;
};

}  // namespace ledgerly
