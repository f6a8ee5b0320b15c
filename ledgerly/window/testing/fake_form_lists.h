// FormLists on Windows-style paths, for the tests of the rules that move the lists.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "drive_items.h"
#include "form_lists.h"

namespace ledgerly::testing {

inline std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Two lists on Windows-style paths: the folders that can be read, each drive's current
// directory (its root when none is given), and a log of what the rules did to the lists.
struct FakeLists : FormLists {
  std::vector<std::u16string> items;
  std::set<std::u16string> readable;
  std::map<std::u16string, std::u16string> current;
  std::u16string dir;
  int selected = -1;
  std::vector<std::string> log;

  std::vector<std::u16string> Mounts() const {
    std::vector<std::u16string> mounts;
    for (const auto& item : items) mounts.push_back(MountPathOfItem(item));
    return mounts;
  }

  void RestoreOptions() override { log.push_back("options"); }
  int DriveCount() const override { return static_cast<int>(items.size()); }
  std::u16string DriveText(int index) const override { return items.at(index); }
  std::u16string DriveMount(int index) const override { return Mounts().at(index); }
  void SelectDrive(int index) override {
    selected = index;
    log.push_back("change to " + Ascii(items.at(index)));
    RunDriveChange(*this, index);
  }
  void SelectDriveOf(const std::u16string& path) override {
    const auto drive = DriveOfPath(Mounts(), path, kWindowsPaths);
    if (!drive) return;
    selected = *ItemOfMountPath(items, *drive);
    log.push_back("quietly " + Ascii(items.at(selected)));
  }
  std::u16string DriveCurrentDirectory(const std::u16string& mount) const override {
    const auto it = current.find(mount);
    return it == current.end() ? DriveRoot(mount) : it->second;
  }
  std::u16string DriveRoot(const std::u16string& mount) const override { return mount + u"\\"; }
  bool SetDirPath(const std::u16string& path) override {
    if (!readable.count(path)) {
      log.push_back("refused " + Ascii(path));
      return false;
    }
    dir = path;
    log.push_back("dir " + Ascii(path));
    return true;
  }
  bool HasDirPath() const override { return !dir.empty(); }
};

}  // namespace ledgerly::testing
