#include "form_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "drive_items.h"

namespace ledgerly {
namespace {

std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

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

using Log = std::vector<std::string>;

TEST(FormLoad, OpensOnTheWorkingFolderThenTheProgramFolderThroughItsDrive) {
  FakeLists lists;
  lists.items = {u"c: [SYSTEM]", u"d:"};
  lists.readable = {u"C:\\work", u"D:\\tools", u"D:\\last"};
  lists.current = {{u"d:", u"D:\\last"}};
  RunFormLoad(lists, {u"C:\\work", u"D:\\tools", u"D:\\tools"});
  EXPECT_EQ(lists.log, (Log{"options", "quietly c: [SYSTEM]", "dir C:\\work",
                            "change to d:", "dir D:\\last", "dir D:\\tools"}));
  EXPECT_EQ(lists.selected, 1);
  EXPECT_EQ(lists.dir, u"D:\\tools");
}

TEST(FormLoad, ProgramOnANamedDriveLeavesTheWorkingFolder) {
  FakeLists lists;
  lists.items = {u"c: [SYSTEM]", u"d:"};
  lists.readable = {u"C:\\work", u"C:\\tools"};
  RunFormLoad(lists, {u"C:\\work", u"C:\\tools", u"C:\\tools"});
  EXPECT_EQ(lists.log, (Log{"options", "quietly c: [SYSTEM]", "dir C:\\work"}));
  EXPECT_EQ(lists.dir, u"C:\\work");
}

TEST(FormLoad, NeitherFolderReadableOpensTheFirstReadableDriveAtItsRoot) {
  FakeLists lists;
  lists.items = {u"a:", u"c:", u"d:"};
  lists.readable = {u"c:\\", u"d:\\"};  // no medium in a:
  // The program on a network path: no drive item names its start.
  RunFormLoad(lists, {u"C:\\gone", u"\\\\server\\tools", u"\\\\server\\tools"});
  EXPECT_EQ(lists.dir, u"c:\\");
  EXPECT_EQ(lists.selected, 1);
  EXPECT_EQ(lists.log.back(), "quietly c:");
}

TEST(DriveChange, CurrentDirectoryElseRootElseTheListsStay) {
  FakeLists lists;
  lists.items = {u"c:", u"q:", u"z:"};
  lists.readable = {u"C:\\work", u"z:\\"};
  lists.current = {{u"c:", u"C:\\work"}, {u"z:", u"Z:\\gone"}};
  lists.dir = u"C:\\work";
  lists.selected = 0;

  lists.SelectDrive(1);  // no medium: both refused, the item stays chosen
  EXPECT_EQ(lists.dir, u"C:\\work");
  EXPECT_EQ(lists.selected, 1);
  lists.SelectDrive(2);  // its current directory has gone: its root
  EXPECT_EQ(lists.dir, u"z:\\");
  lists.SelectDrive(0);
  EXPECT_EQ(lists.dir, u"C:\\work");
  EXPECT_EQ(lists.log, (Log{"change to q:", "refused q:\\", "refused q:\\", "change to z:",
                            "refused Z:\\gone", "dir z:\\", "change to c:", "dir C:\\work"}));
}

}  // namespace
}  // namespace ledgerly
