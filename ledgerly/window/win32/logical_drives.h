// The drive list's items on Windows: every logical drive as its lower-case letter and a
// colon, followed by " [LABEL]" when its volume has a label ("c: [SYSTEM]").
#pragma once

#include <string>
#include <vector>

namespace ledgerly {

std::vector<std::u16string> LogicalDriveItems();

}  // namespace ledgerly
