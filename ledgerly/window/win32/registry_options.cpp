/*
 * Reads and writes the listing options as registry string values. RestoreOptions opens the key for
 * querying only and gives ReadOptionValues a lookup that fetches each named value through
 * ReadString, or finds nothing when the key could not be opened. SaveOptions creates the key when
 * needed and writes one REG_SZ value for each entry of kOptionKeys, with its text from OptionText.
 */
#include "registry_options.h"

#include <optional>
#include <vector>

#include "wide_text.h"

namespace ledgerly {
namespace {

// The text of a string value, or nothing when it is missing, too long or not a string.
std::optional<std::u16string> ReadString(HKEY key, std::u16string_view name) {
  const std::wstring value_name = ToWide(name);
  DWORD type = 0;
  // 64 characters are room for any option text; a longer value makes the query fail with
  // ERROR_MORE_DATA and so reads as missing.
  wchar_t buffer[64];
  DWORD bytes = sizeof(buffer);
  if (RegQueryValueExW(key, value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                       &bytes) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  // The stored data need not end in a null; a trailing one is not part of the text.
  std::size_t length = bytes / sizeof(wchar_t);
  while (length > 0 && buffer[length - 1] == L'\0') --length;
  return ToU16(std::wstring_view(buffer, length));
}

}  // namespace

std::wstring SettingsKeyPath() {
  return L"Software\\" + ToWide(kSettingsApplication) + L"\\" + ToWide(kSettingsSection);
}

OptionValues RestoreOptions(HKEY root, const std::wstring& key_path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, key_path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    // A failed open leaves no key to query or close, so the lookup then finds nothing for every
    // name.
    key = nullptr;
  }
  const OptionValues values = ReadOptionValues([key](std::u16string_view name) {
    return key ? ReadString(key, name) : std::nullopt;
  });
  if (key) RegCloseKey(key);
  return values;
}

bool SaveOptions(HKEY root, const std::wstring& key_path, const OptionValues& values) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, key_path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool all_written = true;
  // values is indexed in the order of kOptionKeys, and a value that fails to be written does not
  // stop the others.
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    const std::wstring name = ToWide(kOptionKeys[i].key);
    const std::wstring text = ToWide(OptionText(values[i]));
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    all_written &= RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(text.c_str()),
                                  bytes) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return all_written;
}

}  // namespace ledgerly
