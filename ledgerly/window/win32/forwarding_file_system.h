// For the form's tests: the real Windows file system behind calls that a test overrides one at
// a time, to fail one or to keep what was asked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win32_file_system.h"

namespace ledgerly {

class ForwardingFileSystem : public FileSystem {
 public:
  void BeginWalk(const std::string& root) override { real_.BeginWalk(root); }
  void EndWalk() override { real_.EndWalk(); }
  bool SearchDirectory(const std::string& dir_path, bool with_lengths,
                       DirectoryEntries* entries) override {
    return real_.SearchDirectory(dir_path, with_lengths, entries);
  }
  bool ReadSubfolders(const std::string& dir_path, std::vector<std::string>* names) override {
    return real_.ReadSubfolders(dir_path, names);
  }
  char Separator() const override { return real_.Separator(); }
  char16_t* WriteDisplayText(char16_t* out, std::string_view path) const override {
    return real_.WriteDisplayText(out, path);
  }

 protected:
  Win32FileSystem real_;
};

}  // namespace ledgerly
