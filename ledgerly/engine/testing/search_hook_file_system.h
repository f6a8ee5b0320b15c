// Passes every call to a real file system and runs a test's hook just before each directory
// is searched: the moment at which a test looks at the window during a walk, or changes the
// disk under it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"

namespace ledgerly::testing {

class SearchHookFileSystem : public FileSystem {
 public:
  explicit SearchHookFileSystem(FileSystem& real) : real_(real) {}

  std::function<void(const std::string& dir_path)> before_search;
  // Run just before a directory list's read of the folders in `dir_path`.
  std::function<void(const std::string& dir_path)> before_read_subfolders;

  void BeginWalk(const std::string& root) override { real_.BeginWalk(root); }
  void EndWalk() override { real_.EndWalk(); }
  SearchResult SearchDirectory(const std::string& dir_path, bool with_lengths,
                               DirectoryEntries* entries) override {
    if (before_search) before_search(dir_path);
    return real_.SearchDirectory(dir_path, with_lengths, entries);
  }
  bool ReadSubfolders(const std::string& dir_path, std::vector<std::string>* names) override {
    if (before_read_subfolders) before_read_subfolders(dir_path);
    return real_.ReadSubfolders(dir_path, names);
  }
  char Separator() const override { return real_.Separator(); }
  std::string_view SelfName() const override { return real_.SelfName(); }
  std::string_view ParentName() const override { return real_.ParentName(); }
  char16_t* WriteDisplayText(char16_t* out, std::string_view path) const override {
    return real_.WriteDisplayText(out, path);
  }

 private:
  FileSystem& real_;
};

}  // namespace ledgerly::testing
