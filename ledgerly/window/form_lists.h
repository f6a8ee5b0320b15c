// The form's Load and its drive list's Change, over the two lists of any front end: which
// drive and directory the window opens on, and where a newly chosen drive takes the
// directory list. Paths are in the front end's units (UTF-16 on Windows, one byte a unit on
// Linux), which the rules only hand back.
#pragma once

#include <string>

namespace ledgerly {

// What the rules ask of a front end: its toolkit's calls on the drive and directory lists.
class FormLists {
 public:
  virtual ~FormLists() = default;

  // Puts the options of the settings store into the check marks of their items.
  virtual void RestoreOptions() = 0;

  virtual int DriveCount() const = 0;
  // Item `index` as the drive list shows it, and the mount path it names, in path units.
  virtual std::u16string DriveText(int index) const = 0;
  virtual std::u16string DriveMount(int index) const = 0;
  // Selects item `index` as a person would, so that its Change runs, even when the item
  // was selected already.
  virtual void SelectDrive(int index) = 0;
  // Selects the item of the drive that holds `path`, when there is one, without a Change.
  virtual void SelectDriveOf(const std::u16string& path) = 0;
  // Where a chosen drive opens: the current directory the system keeps for it, or where
  // the system keeps none, the folder the directory list last showed on it.
  virtual std::u16string DriveCurrentDirectory(const std::u16string& mount) const = 0;
  // The drive's top folder as a path the directory list takes.
  virtual std::u16string DriveRoot(const std::u16string& mount) const = 0;

  // Moves the directory list to `path`; false, with the list where it was, when the path is
  // no folder whose subfolders can be read.
  virtual bool SetDirPath(const std::u16string& path) = 0;
  // Whether the directory list is on a folder at all.
  virtual bool HasDirPath() const = 0;
};

struct StartFolders {
  std::u16string working_dir;  // the process's current directory
  std::u16string program_dir;  // the folder that holds the program file
  // The program's folder as text: the start drive is told by the start of it.
  std::u16string program_dir_text;
};

// Load: the options, then the process's own drive and directory (no drive change), then the
// drive and folder of the program itself where a drive item names its start. When none of
// these folders can be read, the first drive whose root can be is opened at its root.
void RunFormLoad(FormLists& lists, const StartFolders& folders);

// The drive list's Change to item `index`: the drive's current directory, else its root. A
// drive that refuses both (no medium, say) leaves the directory list where it was and the
// drive list on that item, so stepping through the list goes on past it.
void RunDriveChange(FormLists& lists, int index);

}  // namespace ledgerly
