// win32-walk: the least a walk can cost on Windows, the floor that ledgerly-dump.exe is
// measured against (as fs-walk is on POSIX). It searches DIR and every directory below it
// depth first with FindFirstFileExW (basic information, large fetches), never into a reparse
// point, and prints how many entries it found (and, with --sizes, the sum of the files'
// lengths): no names are kept, converted or written.
//
//   win32-walk [--sizes] DIR
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Totals {
  std::uint64_t entries = 0;
  std::uint64_t bytes = 0;
};

Totals Walk(std::wstring root, bool sizes) {
  if (root.empty() || root.back() != L'\\') root += L'\\';
  Totals totals;
  std::vector<std::wstring> work{root};  // the back is searched next
  WIN32_FIND_DATAW data;
  std::wstring pattern;
  while (!work.empty()) {
    const std::wstring dir = std::move(work.back());
    work.pop_back();
    pattern.assign(dir).append(L"*");
    const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      const wchar_t* name = data.cFileName;
      if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
      ++totals.entries;
      const DWORD attributes = data.dwFileAttributes;
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
          work.push_back(dir + name + L'\\');
        }
      } else if (sizes) {
        totals.bytes += (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  return totals;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  bool sizes = false;
  const wchar_t* dir = nullptr;
  for (int i = 1; argv != nullptr && i < count; ++i) {
    if (std::wcscmp(argv[i], L"--sizes") == 0) {
      sizes = true;
    } else if (dir == nullptr && argv[i][0] != L'-') {
      dir = argv[i];
    } else {
      dir = nullptr;
      break;
    }
  }
  if (dir == nullptr) {
    std::fputs("usage: win32-walk [--sizes] DIR\n", stderr);
    return 2;
  }
  // The \\?\ form, so that paths longer than MAX_PATH are walked too.
  std::wstring root = dir;
  if (root.rfind(L"\\\\", 0) != 0) {
    const DWORD needed = GetFullPathNameW(dir, 0, nullptr, nullptr);
    root.assign(needed, L'\0');
    root.resize(GetFullPathNameW(dir, needed, root.data(), nullptr));
    root.insert(0, L"\\\\?\\");
  }
  const Totals totals = Walk(root, sizes);
  if (sizes) {
    std::printf("%llu entries, %llu bytes\n", static_cast<unsigned long long>(totals.entries),
                static_cast<unsigned long long>(totals.bytes));
  } else {
    std::printf("%llu entries\n", static_cast<unsigned long long>(totals.entries));
  }
  LocalFree(argv);
  return 0;
}
