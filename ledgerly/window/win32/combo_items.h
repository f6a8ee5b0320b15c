// The texts of a combo box's items, as the drive list holds them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ledgerly {

// The text of item `index`; empty when the box has no such item or cannot give its text.
std::u16string ComboItemText(HWND combo, int index);

// Every item's text, in the box's order.
std::vector<std::u16string> ComboItemTexts(HWND combo);

}  // namespace ledgerly
