#include "win32_file_system.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "native_file_system.h"
#include "wtf8.h"

namespace ledgerly {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveAbsolute(std::wstring_view path) {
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
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring whole(needed, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), needed, whole.data(), nullptr);
  if (written == 0 || written >= needed) return path;
  whole.resize(written);
  return whole;
}

std::int64_t LengthOf(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// A reparse point that stands for another name (a symbolic link, a junction) is an entry
// of its own and never followed. Other reparse points (cloud placeholders, deduplicated
// files) are the file or directory itself. An unknown tag counts as a link: that never
// walks anywhere it should not.
bool IsLink(DWORD attributes, DWORD reparse_tag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (reparse_tag == 0 || IsReparseTagNameSurrogate(reparse_tag));
}

std::uint32_t EntryAttributes(DWORD attributes, DWORD reparse_tag) {
  return IsLink(attributes, reparse_tag) ? attributes & ~kDirectoryAttribute : attributes;
}

// The reparse tag of the entry at `long_path` itself, 0 when it cannot be read.
DWORD ReparseTagOf(const std::wstring& long_path) {
  HANDLE file = CreateFileW(long_path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  FILE_ATTRIBUTE_TAG_INFO info{};
  const bool read = GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info);
  CloseHandle(file);
  return read ? info.ReparseTag : 0;
}

// The length of what the link at `long_path` leads to; none for a directory or when the
// link leads nowhere.
std::optional<std::int64_t> LengthThroughLink(const std::wstring& long_path) {
  HANDLE file = CreateFileW(long_path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!read || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  return LengthOf(info.nFileSizeHigh, info.nFileSizeLow);
}

// The length of an entry whose own attributes, tag and length are known.
std::optional<std::int64_t> EntryLength(DWORD attributes, DWORD reparse_tag, DWORD high,
                                        DWORD low, const std::string& path) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  if (IsLink(attributes, reparse_tag)) return LengthThroughLink(Win32LongPath(path));
  return LengthOf(high, low);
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
    return std::wstring(kLongUncPrefix).append(wide, 2);
  }
  return wide;
}

struct Win32FileSystem::Search {
  ~Search() { Close(); }

  void Close() {
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    find = INVALID_HANDLE_VALUE;
    name.clear();
  }

  bool IsLastName(const std::string& full_path) const {
    return find != INVALID_HANDLE_VALUE && full_path.size() == path.size() + name.size() &&
           full_path.compare(path.size(), name.size(), name) == 0 &&
           full_path.compare(0, path.size(), path) == 0;
  }

  void TakeName(std::string* out) {
    units.assign(data.cFileName, data.cFileName + wcsnlen(data.cFileName, MAX_PATH));
    name.clear();
    AppendWtf8(name, units);
    out->assign(name);
  }

  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  std::string path;  // ends in '\'
  std::string name;  // the name given last
  std::u16string units;
};

Win32FileSystem::Win32FileSystem() : search_(std::make_unique<Search>()) {}

Win32FileSystem::~Win32FileSystem() = default;

void Win32FileSystem::EndSearch() { search_->Close(); }

bool Win32FileSystem::StartSearch(const std::string& dir_path, std::string* name) {
  EndSearch();
  std::wstring pattern = Win32LongPath(dir_path);
  if (pattern.empty() || pattern.back() != L'\\') pattern.push_back(L'\\');
  pattern.push_back(L'*');
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &search_->data,
                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return false;
  search_->find = find;
  search_->path = dir_path;
  if (search_->path.empty() || search_->path.back() != '\\') search_->path.push_back('\\');
  search_->TakeName(name);
  return true;
}

bool Win32FileSystem::NextName(std::string* name) {
  if (search_->find == INVALID_HANDLE_VALUE) return false;
  // Whether the search reached its end or failed, it is over: carrying on after a failure
  // could give the same names again.
  if (!FindNextFileW(search_->find, &search_->data)) {
    EndSearch();
    return false;
  }
  search_->TakeName(name);
  return true;
}

std::optional<std::uint32_t> Win32FileSystem::Attributes(const std::string& path) {
  if (search_->IsLastName(path)) {
    return EntryAttributes(search_->data.dwFileAttributes, search_->data.dwReserved0);
  }
  const std::wstring long_path = Win32LongPath(path);
  const DWORD attributes = GetFileAttributesW(long_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  const DWORD tag =
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? ReparseTagOf(long_path) : 0;
  return EntryAttributes(attributes, tag);
}

std::optional<std::int64_t> Win32FileSystem::FileLength(const std::string& path) {
  if (path.empty() || path.back() == '\\') return std::nullopt;
  if (search_->IsLastName(path)) {
    const WIN32_FIND_DATAW& data = search_->data;
    return EntryLength(data.dwFileAttributes, data.dwReserved0, data.nFileSizeHigh,
                       data.nFileSizeLow, path);
  }
  const std::wstring long_path = Win32LongPath(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(long_path.c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  const DWORD tag =
      (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? ReparseTagOf(long_path) : 0;
  return EntryLength(data.dwFileAttributes, tag, data.nFileSizeHigh, data.nFileSizeLow, path);
}

char16_t* Win32FileSystem::WriteDisplayText(char16_t* out, std::string_view path) const {
  return WriteWtf8DisplayText(out, path);
}

std::unique_ptr<FileSystem> NewNativeFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace ledgerly
