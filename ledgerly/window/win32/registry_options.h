// The per-user store of the four listing options: string values "True" / "False" under
// HKEY_CURRENT_USER\Software\Ledgerly\Settings. A key that cannot be opened or read gives the
// defaults, a value of another type or text gives its option's default; nothing here ever
// tells the user.
#pragma once

#include <windows.h>

#include <string>

#include "option_keys.h"

namespace ledgerly {

// Software\<application>\<section>, below HKEY_CURRENT_USER.
std::wstring SettingsKeyPath();

OptionValues RestoreOptions(HKEY root, const std::wstring& key_path);
// Writes all four values; false when the key could not be written.
bool SaveOptions(HKEY root, const std::wstring& key_path, const OptionValues& values);

}  // namespace ledgerly
