// Which drive list item the window starts on, and the directory each drive was last on.
// A drive item is a mount path, followed by " [name]" when the volume has a name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ledgerly {

// The first item whose whole text equals, ignoring letter case, the start of
// `program_dir` (the folder that holds the program file). Items that carry a volume name
// never match. Empty when no item does.
std::optional<int> FindStartDrive(const std::vector<std::u16string>& items,
                                  const std::u16string& program_dir);

// The mount path of an item: its text without a " [name]" suffix.
std::u16string MountPathOfItem(const std::u16string& item);

// Each drive's "current directory": the last directory the directory list showed on it,
// at first its mount path, or the process's working directory on the drive that holds it.
class DriveDirectories {
 public:
  DriveDirectories(std::vector<std::u16string> mount_paths, const std::u16string& working_dir);

  // The drive (mount path) that holds `path`: the longest mount path that is a
  // component-wise prefix of it. Empty when none does.
  std::optional<std::u16string> DriveOf(const std::u16string& path) const;

  // Records `path` as the current directory of the drive that holds it.
  void Remember(const std::u16string& path);

  std::u16string CurrentDirectory(const std::u16string& mount_path) const;

 private:
  std::vector<std::u16string> mount_paths_;
  std::map<std::u16string, std::u16string> current_;
};

}  // namespace ledgerly
