#include "posix_subdirectories.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace ledgerly {

std::vector<std::string> ReadPosixSubdirectories(const std::string& path) {
  std::vector<std::string> names;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    bool is_dir = entry->d_type == DT_DIR;
    // A link shows as the folder it leads to, as a file manager shows it; where the type is
    // not told, the entry is asked.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      is_dir = fstatat(dirfd(dir), name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (is_dir) names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

}  // namespace ledgerly
