#include "form_lists.h"

#include <vector>

#include "start_drive.h"

namespace ledgerly {
namespace {

void OpenFirstReadableDrive(FormLists& lists) {
  for (int i = 0; i < lists.DriveCount(); ++i) {
    const std::u16string root = lists.DriveRoot(lists.DriveMount(i));
    if (lists.SetDirPath(root)) {
      lists.SelectDriveOf(root);
      return;
    }
  }
}

}  // namespace

void RunFormLoad(FormLists& lists, const StartFolders& folders) {
  lists.RestoreOptions();

  // The lists open on the drive and directory the process was started in, as a drive list
  // does before the form's own choice; that first selection is no drive change.
  lists.SelectDriveOf(folders.working_dir);
  lists.SetDirPath(folders.working_dir);

  std::vector<std::u16string> items;
  for (int i = 0; i < lists.DriveCount(); ++i) items.push_back(lists.DriveText(i));
  if (const auto start = FindStartDrive(items, folders.program_dir_text)) {
    // Selecting the drive moves the directory list to the drive's current directory; then
    // the program's own folder is shown.
    lists.SelectDrive(*start);
    lists.SetDirPath(folders.program_dir);
  }
  if (!lists.HasDirPath()) OpenFirstReadableDrive(lists);
}

void RunDriveChange(FormLists& lists, int index) {
  if (index < 0 || index >= lists.DriveCount()) return;
  const std::u16string mount = lists.DriveMount(index);
  if (lists.SetDirPath(lists.DriveCurrentDirectory(mount))) return;
  lists.SetDirPath(lists.DriveRoot(mount));
}

}  // namespace ledgerly
