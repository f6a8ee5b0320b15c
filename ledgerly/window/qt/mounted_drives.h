// The drives of this machine for the drive list: the mounted, ready volumes that hold real file
// systems,
// "/" first. Each item is the mount path, followed by " [name]" when the volume has one.
#pragma once

#include <QString>
#include <QStringList>

namespace ledgerly {

// Whether a mounted volume belongs in the drive list: kernel and memory file systems,
// and single files mounted into containers, do not.
bool IsListedVolume(const QString& file_system_type, const QString& root_path, bool is_dir);

// The drive list of this machine, "/" always first.
QStringList MountedDriveItems();

}  // namespace ledgerly
