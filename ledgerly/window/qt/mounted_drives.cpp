/*
 * Builds the drive list from Qt's mounted volumes: each valid, ready volume is filtered by
 * IsListedVolume, kept once per mount path, and turned into item text by DriveItemText, with the
 * root put at the front.
 */
#include "mounted_drives.h"

#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include "drive_items.h"
#include "qt_text.h"

namespace ledgerly {
namespace {

// These types are left out unless mounted at "/"; the set is built once, on the first call.
const QSet<QString>& PseudoFileSystems() {
  static const QSet<QString> types = {
      "proc",       "sysfs",   "tmpfs",    "devtmpfs",    "devpts",   "cgroup",    "cgroup2",
      "securityfs", "pstore",  "debugfs",  "tracefs",     "mqueue",   "hugetlbfs", "configfs",
      "fusectl",    "bpf",     "autofs",   "binfmt_misc", "efivarfs", "ramfs",     "nsfs",
      "rpc_pipefs", "overlay", "squashfs", "nfsd",        "selinuxfs"};
  return types;
}

}  // namespace

bool IsListedVolume(const QString& file_system_type, const QString& root_path, bool is_dir) {
  if (root_path == "/") return true;  // the root is always a drive, whatever holds it
  if (!is_dir) return false;
  return !PseudoFileSystems().contains(file_system_type);
}

QStringList MountedDriveItems() {
  QStringList items;
  QSet<QString> seen;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    // A mount path listed more than once keeps only its first ready, listed volume.
    if (seen.contains(root)) continue;
    if (!IsListedVolume(QString::fromLatin1(volume.fileSystemType()), root,
                        QFileInfo(root).isDir())) {
      continue;
    }
    seen.insert(root);
    const QString item =
        ToQString(DriveItemText(root.toStdU16String(), volume.name().toStdU16String()));
    if (root == "/") {
      items.prepend(item);
    } else {
      items.append(item);
    }
  }
  // When no volume at "/" was listed, a bare "/" still heads the list, so it is never empty.
  if (!seen.contains("/")) items.prepend("/");
  return items;
}

}  // namespace ledgerly
