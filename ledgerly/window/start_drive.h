// Which drive list item the window starts on: the one that names the drive of the
// program's own folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ledgerly {

// The first item whose whole text equals, ignoring letter case, the start of
// `program_dir` (the folder that holds the program file). Items that carry a volume name
// never match. Empty when no item does.
std::optional<int> FindStartDrive(const std::vector<std::u16string>& items,
                                  const std::u16string& program_dir);

}  // namespace ledgerly
