/*
 * Formats and parses drive list item text and tracks each drive's last directory. DriveOfPath maps
 * a path to the longest mount that is a whole-component prefix of it under a PathStyle;
 * DriveDirectories seeds each mount with itself, then Remember overwrites the entry of the drive
 * holding a path.
 */
#include "drive_items.h"

#include <utility>

namespace ledgerly {
namespace {

char16_t Folded(char16_t c, bool ignore_case) {
  // Folds only ASCII A to Z; any other character compares as written.
  return ignore_case && c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool IsUnder(const std::u16string& path, const std::u16string& mount, PathStyle style) {
  if (path.size() < mount.size()) return false;
  for (std::size_t i = 0; i < mount.size(); ++i) {
    if (Folded(path[i], style.ignore_case) != Folded(mount[i], style.ignore_case)) return false;
  }
  // A matching prefix is not enough: the match must end at a component boundary. With mount
  // "/home", the path "/homework" fails on 'w'; mount "/" ends in the separator, so it holds
  // "/homework". Once the lengths differ this reads mount.back(), so the mount must not be empty.
  return path.size() == mount.size() || mount.back() == style.separator ||
         path[mount.size()] == style.separator;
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
                                   const std::u16string& working_dir, PathStyle style)
    : mount_paths_(std::move(mount_paths)), style_(style) {
  for (const std::u16string& mount : mount_paths_) current_[mount] = mount;
  // Runs after the seeding, so it overrides only the entry of the working directory's drive.
  Remember(working_dir);
}

std::optional<std::u16string> DriveOfPath(const std::vector<std::u16string>& mount_paths,
                                          const std::u16string& path, PathStyle style) {
  std::optional<std::u16string> best;
  for (const std::u16string& mount : mount_paths) {
    // The strict > keeps the first of equal-length mounts. "/" and "/home" both hold "/home/ann",
    // and "/home" wins as the longer.
    if (!mount.empty() && IsUnder(path, mount, style) && (!best || mount.size() > best->size())) {
      best = mount;
    }
  }
  return best;
}

std::optional<std::u16string> DriveDirectories::DriveOf(const std::u16string& path) const {
  return DriveOfPath(mount_paths_, path, style_);
}

void DriveDirectories::Remember(const std::u16string& path) {
  if (auto drive = DriveOf(path)) current_[*drive] = path;
}

std::u16string DriveDirectories::CurrentDirectory(const std::u16string& mount_path) const {
  auto it = current_.find(mount_path);
  return it == current_.end() ? mount_path : it->second;
}

}  // namespace ledgerly
