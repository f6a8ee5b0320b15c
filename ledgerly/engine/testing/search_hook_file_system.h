// Passes every call to a real file system and runs a test's hook just before each directory
// is searched: the moment at which a test looks at the window during a walk, or changes the
// disk under it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "file_system.h"

namespace ledgerly::testing {

class SearchHookFileSystem : public FileSystem {
 public:
  explicit SearchHookFileSystem(FileSystem& real) : real_(real) {}

  std::function<void(const std::string& dir_path)> before_search;

  void BeginWalk(const std::string& root) override { real_.BeginWalk(root); }
  void EndWalk() override { real_.EndWalk(); }
  bool StartSearch(const std::string& dir_path, std::string* name) override {
    if (before_search) before_search(dir_path);
    return real_.StartSearch(dir_path, name);
  }
  bool NextName(std::string* name) override { return real_.NextName(name); }
  std::optional<std::uint32_t> Attributes(const std::string& path) override {
    return real_.Attributes(path);
  }
  std::optional<std::int64_t> FileLength(const std::string& path) override {
    return real_.FileLength(path);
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
