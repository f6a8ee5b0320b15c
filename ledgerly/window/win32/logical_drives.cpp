#include "logical_drives.h"

#include <windows.h>

#include "drive_items.h"
#include "wide_text.h"

namespace ledgerly {
namespace {

// Removable and optical drives are not asked for their label: a drive with no medium would
// keep the list waiting, and the label may change with the medium anyway.
std::u16string VolumeLabel(const wchar_t* root) {
  const UINT type = GetDriveTypeW(root);
  if (type != DRIVE_FIXED && type != DRIVE_REMOTE && type != DRIVE_RAMDISK) return {};
  wchar_t label[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
    return {};
  }
  return ToU16(label);
}

}  // namespace

std::vector<std::u16string> LogicalDriveItems() {
  std::vector<std::u16string> items;
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((drives & (1u << i)) == 0) continue;
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
    const std::u16string name = {static_cast<char16_t>(u'a' + i), u':'};
    items.push_back(DriveItemText(name, VolumeLabel(root)));
  }
  return items;
}

}  // namespace ledgerly
