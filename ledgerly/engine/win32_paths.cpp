#include "win32_paths.h"

#include <windows.h>

#include "wtf8.h"

namespace ledgerly {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveAbsolute(std::wstring_view path) {
  // OR-ing 0x20 folds ASCII upper case onto lower, so one range test accepts both: 'C' (0x43)
  // becomes 'c' (0x63).
  return path.size() >= 3 && ((path[0] | 0x20) >= L'a' && (path[0] | 0x20) <= L'z') &&
         path[1] == L':' && path[2] == L'\\';
}

// Whether the system would rewrite `path` before using it: '/' separators, "." or ".."
// components, or a form that is not yet absolute. The \\?\ form takes a path as it is.
bool NeedsMakingWhole(std::wstring_view path) {
  if (!IsDriveAbsolute(path) && !(path.size() > 2 && path[0] == L'\\' && path[1] == L'\\')) {
    return true;
  }
  std::size_t start = 0;
  // Running to i == size closes the final component too, so "C:\a\.." is caught.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] == L'/') return true;
    if (i == path.size() || path[i] == L'\\') {
      const std::wstring_view component = path.substr(start, i - start);
      if (component == L"." || component == L"..") return true;
      start = i + 1;
    }
  }
  return false;
}

std::wstring MadeWhole(const std::wstring& path) {
  // Called with no buffer, it returns the size including the terminator; the second call returns
  // the length without it, and a failure keeps the input.
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring whole(needed, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), needed, whole.data(), nullptr);
  if (written == 0 || written >= needed) return path;
  whole.resize(written);
  return whole;
}

}  // namespace

std::string EnginePathFromWide(std::wstring_view path) {
  std::u16string units(path.begin(), path.end());
  return Wtf8FromUtf16(units);
}

std::wstring WideFromEnginePath(std::string_view path) {
  const std::u16string units = Utf16FromWtf8(path);
  return std::wstring(units.begin(), units.end());
}

std::wstring Win32LongPath(std::string_view path) {
  std::wstring wide = WideFromEnginePath(path);
  if (wide.starts_with(kLongPrefix) || wide.starts_with(L"\\\\.\\")) return wide;
  if (NeedsMakingWhole(wide)) wide = MadeWhole(wide);
  if (IsDriveAbsolute(wide)) return std::wstring(kLongPrefix).append(wide);
  if (wide.size() > 2 && IsSeparator(wide[0]) && IsSeparator(wide[1])) {
    // Dropping the two leading separators turns "\\srv\share" into "\\?\UNC\srv\share".
    return std::wstring(kLongUncPrefix).append(wide, 2);
  }
  return wide;
}

}  // namespace ledgerly
