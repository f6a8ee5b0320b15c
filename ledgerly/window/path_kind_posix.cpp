// What a path is, on a POSIX system: paths are bytes, one a unit.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "opened_folder.h"

namespace ledgerly {

PathKind KindOfPath(const std::u16string& path) {
  std::string bytes;
  for (const char16_t unit : path) bytes.push_back(static_cast<char>(unit));
  struct stat status {};
  if (stat(bytes.c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PathKind::kMissing : PathKind::kUnreadable;
  }
  if (!S_ISDIR(status.st_mode)) return PathKind::kFile;
  // A folder that cannot be listed is no folder to open.
  DIR* dir = opendir(bytes.c_str());
  if (dir == nullptr) return PathKind::kUnreadable;
  closedir(dir);
  return PathKind::kFolder;
}

}  // namespace ledgerly
