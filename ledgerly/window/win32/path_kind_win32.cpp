// What a path is, on Windows: paths are UTF-16, of any length.
#include <windows.h>

#include "opened_folder.h"
#include "win32_paths.h"

namespace ledgerly {

PathKind KindOfPath(const std::u16string& path) {
  const std::wstring whole =
      Win32LongPath(EnginePathFromWide(std::wstring(path.begin(), path.end())));
  const DWORD attributes = GetFileAttributesW(whole.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
      case ERROR_INVALID_DRIVE:
      case ERROR_BAD_NETPATH:
      case ERROR_BAD_NET_NAME:
        return PathKind::kMissing;
      default:
        return PathKind::kUnreadable;
    }
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return PathKind::kFile;
  // A folder that cannot be listed is no folder to open.
  std::wstring pattern = whole;
  if (pattern.back() != L'\\') pattern.push_back(L'\\');
  pattern.push_back(L'*');
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return PathKind::kUnreadable;
  FindClose(search);
  return PathKind::kFolder;
}

}  // namespace ledgerly
