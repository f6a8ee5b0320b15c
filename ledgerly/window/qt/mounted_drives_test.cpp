/*
 * Checks the volume filter against a table of type, mount path and folder cases, and checks that
 * this machine's real drive list starts with the root.
 */
#include "mounted_drives.h"

#include <gtest/gtest.h>

namespace ledgerly {
namespace {

TEST(MountedDrives, OnlyRealFileSystemsMountedOnFoldersAreDrives) {
  struct Case {
    const char* type;
    const char* root;
    bool is_dir;
    bool listed;
  };
  // The two overlay rows show that the root rule comes before the type set.
  const Case cases[] = {
      {"ext4", "/", true, true},
      {"overlay", "/", true, true},  // a container's root
      {"ext4", "/home", true, true},
      {"vfat", "/media/usb", true, true},
      {"nfs4", "/srv/share", true, true},
      {"proc", "/proc", true, false},
      {"tmpfs", "/run", true, false},
      {"cgroup2", "/sys/fs/cgroup", true, false},
      {"overlay", "/var/lib/x", true, false},
      {"ext4", "/etc/hosts", false, false},  // a single file bound into a container
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsListedVolume(c.type, c.root, c.is_dir), c.listed) << c.type << " " << c.root;
  }
}

TEST(MountedDrives, RootComesFirst) {
  const QStringList items = MountedDriveItems();
  ASSERT_FALSE(items.isEmpty());
  // The root item is "/" alone when its volume has no name, and "/ [name]" when it has one.
  EXPECT_TRUE(items.front() == "/" || items.front().startsWith("/ ["));
}

}  // namespace
}  // namespace ledgerly
