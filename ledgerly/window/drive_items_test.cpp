#include "drive_items.h"

#include <gtest/gtest.h>

namespace ledgerly {
namespace {

TEST(DriveItems, ItemNamesTheVolumeWhenItHasAName) {
  EXPECT_EQ(DriveItemText(u"/media/usb", u"STICK"), u"/media/usb [STICK]");
  EXPECT_EQ(DriveItemText(u"/", u""), u"/");
}

TEST(DriveItems, MountPathDropsOnlyATrailingName) {
  EXPECT_EQ(MountPathOfItem(u"/media/usb [STICK]"), u"/media/usb");
  EXPECT_EQ(MountPathOfItem(u"/"), u"/");
  EXPECT_EQ(MountPathOfItem(u"/mnt/a [b] c"), u"/mnt/a [b] c");
  EXPECT_EQ(MountPathOfItem(u"/mnt/x [a] [NAME]"), u"/mnt/x [a]");
}

TEST(DriveItems, ItemOfMountPathReadsPastTheName) {
  const std::vector<std::u16string> items = {u"/", u"/home [data]", u"/media/usb"};
  EXPECT_EQ(ItemOfMountPath(items, u"/home"), 1);
  EXPECT_EQ(ItemOfMountPath(items, u"/media/usb"), 2);
  EXPECT_EQ(ItemOfMountPath(items, u"/srv"), std::nullopt);
}

TEST(DriveDirectories, EachDriveKeepsItsLastDirectory) {
  DriveDirectories drives({u"/", u"/home", u"/media/usb"}, u"/home/ann/work");
  // The working directory is the current one of the drive that holds it; others start
  // on their mount path.
  EXPECT_EQ(drives.CurrentDirectory(u"/home"), u"/home/ann/work");
  EXPECT_EQ(drives.CurrentDirectory(u"/"), u"/");
  EXPECT_EQ(drives.CurrentDirectory(u"/media/usb"), u"/media/usb");

  drives.Remember(u"/media/usb/photos");
  drives.Remember(u"/homework");  // not under /home: belongs to "/"
  EXPECT_EQ(drives.CurrentDirectory(u"/media/usb"), u"/media/usb/photos");
  EXPECT_EQ(drives.CurrentDirectory(u"/"), u"/homework");
  EXPECT_EQ(drives.CurrentDirectory(u"/home"), u"/home/ann/work");
  EXPECT_EQ(drives.DriveOf(u"/home"), u"/home");
  EXPECT_EQ(drives.DriveOf(u"relative"), std::nullopt);
}

TEST(DriveDirectories, WindowsDrivesIgnoreLetterCase) {
  // A drive that was never visited stays "d:", which the system resolves to its own
  // current directory.
  DriveDirectories drives({u"c:", u"d:"}, u"C:\\Tools", kWindowsPaths);
  EXPECT_EQ(drives.CurrentDirectory(u"c:"), u"C:\\Tools");
  EXPECT_EQ(drives.CurrentDirectory(u"d:"), u"d:");
  drives.Remember(u"D:\\Photos\\2020");
  drives.Remember(u"c:\\");
  EXPECT_EQ(drives.CurrentDirectory(u"d:"), u"D:\\Photos\\2020");
  EXPECT_EQ(drives.CurrentDirectory(u"c:"), u"c:\\");
  EXPECT_EQ(drives.DriveOf(u"cd:\\x"), std::nullopt);
  EXPECT_EQ(drives.DriveOf(u"\\\\server\\share"), std::nullopt);
}

}  // namespace
}  // namespace ledgerly
