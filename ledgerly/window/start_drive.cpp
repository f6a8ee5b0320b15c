/*
 * Picks the first drive list item whose text equals, letter by letter and ignoring case, the same
 * number of leading units of the program folder's path; for example "c:" matches "C:\Tools", while
 * "c: [SYSTEM]" does not, because the path has a backslash where the item has a space.
 */
#include "start_drive.h"

#include <algorithm>
#include <cwctype>

namespace ledgerly {
namespace {

char16_t LowerCase(char16_t c) {
  // Surrogate halves stay as they are; towlower knows nothing of them.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  // towlower follows the C library's current locale for letters outside ASCII.
  return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

}  // namespace

std::optional<int> FindStartDrive(const std::vector<std::u16string>& items,
                                  const std::u16string& program_dir) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::u16string& item = items[i];
    // substr stops at the end of program_dir, so a path shorter than the item gives a shorter
    // start and fails the size check; item "/media/usb" against "/media" gives "/media".
    const std::u16string start = program_dir.substr(0, item.size());
    const bool same =
        item.size() == start.size() &&
        std::equal(item.begin(), item.end(), start.begin(),
                   [](char16_t a, char16_t b) { return LowerCase(a) == LowerCase(b); });
    if (same) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace ledgerly
