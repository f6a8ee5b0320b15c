#include "drive_items.h"

#include <utility>

namespace ledgerly {
namespace {

bool IsUnder(const std::u16string& path, const std::u16string& mount) {
  if (path.compare(0, mount.size(), mount) != 0) return false;
  return path.size() == mount.size() || mount.back() == u'/' || path[mount.size()] == u'/';
}

}  // namespace

std::u16string DriveItemText(const std::u16string& mount_path, const std::u16string& name) {
  return name.empty() ? mount_path : mount_path + u" [" + name + u"]";
}

std::u16string MountPathOfItem(const std::u16string& item) {
  // A mount path may itself hold " [": the name is only the bracketed part at the end.
  if (item.empty() || item.back() != u']') return item;
  const std::size_t open = item.rfind(u" [");
  return open == std::u16string::npos ? item : item.substr(0, open);
}

std::optional<int> ItemOfMountPath(const std::vector<std::u16string>& items,
                                   const std::u16string& mount_path) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (MountPathOfItem(items[i]) == mount_path) return static_cast<int>(i);
  }
  return std::nullopt;
}

DriveDirectories::DriveDirectories(std::vector<std::u16string> mount_paths,
                                   const std::u16string& working_dir)
    : mount_paths_(std::move(mount_paths)) {
  for (const std::u16string& mount : mount_paths_) current_[mount] = mount;
  Remember(working_dir);
}

std::optional<std::u16string> DriveDirectories::DriveOf(const std::u16string& path) const {
  std::optional<std::u16string> best;
  for (const std::u16string& mount : mount_paths_) {
    if (!mount.empty() && IsUnder(path, mount) && (!best || mount.size() > best->size())) {
      best = mount;
    }
  }
  return best;
}

void DriveDirectories::Remember(const std::u16string& path) {
  if (auto drive = DriveOf(path)) current_[*drive] = path;
}

std::u16string DriveDirectories::CurrentDirectory(const std::u16string& mount_path) const {
  auto it = current_.find(mount_path);
  return it == current_.end() ? mount_path : it->second;
}

}  // namespace ledgerly
