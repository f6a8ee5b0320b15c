/*
 * Tests the Load and drive Change rules against FakeLists. They check the calls made, in order,
 * through the log, and where the drive selection and directory end up.
 */
#include "form_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "drive_items.h"
#include "fake_form_lists.h"

namespace ledgerly {
namespace {

using testing::Ascii;
using testing::FakeLists;

using Log = std::vector<std::string>;

TEST(FormLoad, OpensOnTheWorkingFolderThenTheProgramFolderThroughItsDrive) {
  FakeLists lists;
  lists.items = {u"c: [SYSTEM]", u"d:"};
  lists.readable = {u"C:\\work", u"D:\\tools", u"D:\\last"};
  lists.current = {{u"d:", u"D:\\last"}};
  RunFormLoad(lists, {u"C:\\work", u"D:\\tools", u"D:\\tools"});
  // Selecting d: runs its Change, which first opens the drive's current directory D:\last; Load
  // then moves on to the program folder.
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
  // No drive is selected for the program folder, so the log ends once the working folder is open.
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
  // The drive item is chosen, without a Change, only after its root has opened.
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
