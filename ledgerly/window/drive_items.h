// The drives of the drive list: the text of an item (a mount path, followed by " [name]"
// when the volume has a name), how the mount path is read back from it, and the directory
// each drive was last on. The front ends build their lists with these, the start-drive
// choice reads them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ledgerly {

// The item of a volume mounted at `mount_path`, named `name` (empty when it has none).
std::u16string DriveItemText(const std::u16string& mount_path, const std::u16string& name);

// The mount path of an item: its text without a " [name]" suffix.
std::u16string MountPathOfItem(const std::u16string& item);

// The first of `items` whose mount path is `mount_path`; empty when none is.
std::optional<int> ItemOfMountPath(const std::vector<std::u16string>& items,
                                   const std::u16string& mount_path);

// How paths are written: the separator, and whether letter case tells drives apart.
struct PathStyle {
  char16_t separator = u'/';
  bool ignore_case = false;
};
inline constexpr PathStyle kPosixPaths{u'/', false};
inline constexpr PathStyle kWindowsPaths{u'\\', true};

// The drive (of `mount_paths`) that holds `path`: the longest mount path that is a
// component-wise prefix of it. Empty when none does.
std::optional<std::u16string> DriveOfPath(const std::vector<std::u16string>& mount_paths,
                                          const std::u16string& path, PathStyle style);

// Each drive's "current directory" where the system keeps none (Linux): the last directory
// the directory list showed on it, at first its mount path, or the process's working
// directory on the drive that holds it. Windows keeps a current directory per drive itself,
// and its front end asks the system for that one instead.
class DriveDirectories {
 public:
  DriveDirectories(std::vector<std::u16string> mount_paths, const std::u16string& working_dir,
                   PathStyle style = kPosixPaths);

  // The drive (mount path) that holds `path`: the longest mount path that is a
  // component-wise prefix of it. Empty when none does.
  std::optional<std::u16string> DriveOf(const std::u16string& path) const;

  // Records `path` as the current directory of the drive that holds it.
  void Remember(const std::u16string& path);

  std::u16string CurrentDirectory(const std::u16string& mount_path) const;

 private:
  std::vector<std::u16string> mount_paths_;
  PathStyle style_;
  std::map<std::u16string, std::u16string> current_;
};

}  // namespace ledgerly
