// fs-walk: the least a listing can cost through PosixFileSystem. It walks DIR and every
// directory below it in the engine's order and prints each relative path as the bytes it
// is, with no line building, no UTF-16 and no batches, so that set beside ledgerly-dump it
// shows what the engine adds over the file system.
//
//   fs-walk [--sizes] DIR
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "posix_file_system.h"
#include "stdout_writer.h"

namespace ledgerly {
namespace {

int Walk(const std::string& root_arg, bool sizes) {
  std::string root = root_arg;
  if (root.empty() || root.back() != '/') root += '/';
  PosixFileSystem file_system;
  StdoutWriter output;
  std::vector<std::string> work{std::string()};  // the back is searched next
  std::string dir;
  std::string line;
  DirectoryEntries entries;
  file_system.BeginWalk(root);
  while (!work.empty()) {
    const std::string rel_dir = std::move(work.back());
    work.pop_back();
    dir.assign(root).append(rel_dir);
    if (file_system.SearchDirectory(dir, sizes, &entries) != SearchResult::kListed) continue;
    for (std::size_t i = 0; i < entries.Count(); ++i) {
      const DirectoryEntry entry = entries.At(i);
      if (entry.name == "." || entry.name == "..") continue;
      line.assign(rel_dir).append(entry.name);
      if (!entry.attributes || (*entry.attributes & kDirectoryAttribute) != 0) {
        work.push_back(line + '/');
        line += '/';
      } else if (entry.length) {
        line.append(" - ").append(std::to_string(*entry.length));
      }
      line += '\n';
      output.Append(line);
    }
  }
  file_system.EndWalk();
  if (!output.Flush()) {
    std::fprintf(stderr, "fs-walk: writing failed: %s\n", std::strerror(output.error()));
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace ledgerly

int main(int argc, char** argv) {
  bool sizes = false;
  const char* dir = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sizes") == 0) {
      sizes = true;
    } else if (dir == nullptr && argv[i][0] != '-') {
      dir = argv[i];
    } else {
      dir = nullptr;
      break;
    }
  }
  if (dir == nullptr) {
    std::fputs("usage: fs-walk [--sizes] DIR\n", stderr);
    return 2;
  }
  return ledgerly::Walk(dir, sizes);
}
