/*
 * Builds directory-list rows from a path and its subfolders, and maps rows back to paths.
 * FolderRows emits the root, one open row per non-empty component at rising level, then the sorted
 * subfolders one level deeper; PathOfRow rejoins open rows or appends a subfolder to the path.
 */
#include "folder_rows.h"

#include <algorithm>

namespace ledgerly {
namespace {

char16_t Folded(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Orders by folded text first, then by raw text as a tiebreak so the order stays strict: "a" comes
// before "B", and "A" (65) before "a" (97).
bool LessIgnoringCase(const std::u16string& a, const std::u16string& b) {
  const auto folded_less = [](char16_t x, char16_t y) { return Folded(x) < Folded(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less)) {
    return true;
  }
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less)) {
    return false;
  }
  return a < b;  // equal but for case: a fixed order all the same
}

// Length of the root at the front of `path`, its separator included.
std::size_t RootLength(const std::u16string& path, char16_t sep) {
  if (path.size() >= 2 && path[1] == u':') return path.size() >= 3 && path[2] == sep ? 3 : 2;
  if (path.size() >= 2 && path[0] == sep && path[1] == sep) {
    // \\server\share\: the separator after the share name ends the root.
    std::size_t at = path.find(sep, 2);
    // For "\\server\share\docs" the first find hits index 8 and the second index 14, so the root
    // is 15 units. With no separator after the share, the whole path is the root.
    if (at != std::u16string::npos) at = path.find(sep, at + 1);
    return at == std::u16string::npos ? path.size() : at + 1;
  }
  // A relative path has no root: length 0.
  return !path.empty() && path[0] == sep ? 1 : 0;
}

std::u16string WithSeparator(std::u16string path, char16_t sep) {
  if (path.empty() || path.back() != sep) path += sep;
  return path;
}

}  // namespace

std::vector<FolderRow> FolderRows(const std::u16string& path, std::vector<std::u16string> subfolders,
                                  char16_t separator) {
  std::vector<FolderRow> rows;
  const std::size_t root_length = RootLength(path, separator);
  rows.push_back({WithSeparator(path.substr(0, root_length), separator), 0, true});
  int level = 0;
  std::size_t at = root_length;
  while (at < path.size()) {
    std::size_t end = path.find(separator, at);
    if (end == std::u16string::npos) end = path.size();
    // Skips empty pieces, so doubled or trailing separators add no row.
    if (end > at) rows.push_back({path.substr(at, end - at), ++level, true});
    at = end + 1;
  }
  std::sort(subfolders.begin(), subfolders.end(), LessIgnoringCase);
  for (std::u16string& name : subfolders) rows.push_back({std::move(name), level + 1, false});
  return rows;
}

std::u16string PathOfRow(const std::u16string& path, const std::vector<FolderRow>& rows,
                         std::size_t index, char16_t separator) {
  if (index >= rows.size()) return path;
  if (!rows[index].open) return WithSeparator(path, separator) + rows[index].name;
  std::u16string result = rows[0].name;
  for (std::size_t i = 1; i <= index; ++i) {
    if (i > 1) result += separator;
    result += rows[i].name;
  }
  return result;
}

std::size_t CurrentRow(const std::vector<FolderRow>& rows) {
  std::size_t current = 0;
  for (std::size_t i = 0; i < rows.size() && rows[i].open; ++i) current = i;
  return current;
}

}  // namespace ledgerly
