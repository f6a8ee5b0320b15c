/*
 * Turns a path handed in from outside the window into the folder the lists move to. AbsolutePath
 * normalizes the path, and FolderOfPath takes its parent while keeping the root's separator.
 * OpenFolderOf and DroppedFolder ask the injected kind_of what each path is before choosing a
 * folder, and OpenFailureNote words the two failures. RootLength is the shared rule for how much
 * of a path is its root, under either separator style.
 */
#include "opened_folder.h"

#include <algorithm>

namespace ledgerly {
namespace {

bool IsWindows(PathStyle style) { return style.separator == u'\\'; }

// How many units of `path` (separators already the style's own) make its root, the root's
// own separator included: "/" or "C:\" or "\\server\share\"; 0 when the path is relative.
std::size_t RootLength(const std::u16string& path, PathStyle style) {
  const char16_t sep = style.separator;
  // Under POSIX, only a leading separator makes a root, of length 1.
  if (!IsWindows(style)) return !path.empty() && path[0] == sep ? 1 : 0;
  if (path.size() >= 3 && path[1] == u':' && path[2] == sep) return 3;
  // For "\\srv\sh\a", the separator after "srv" is at 5 and the one after "sh" at 8, giving 9. For
  // "\\srv\sh", with no second separator, the whole path is root.
  if (path.size() >= 2 && path[0] == sep && path[1] == sep) {
    // "\\server\share\": the server and the share name belong to the root.
    std::size_t end = path.find(sep, 2);
    if (end != std::u16string::npos) end = path.find(sep, end + 1);
    return end == std::u16string::npos ? path.size() : end + 1;
  }
  return 0;
}

}  // namespace

std::u16string AbsolutePath(const std::u16string& path, const std::u16string& working_dir,
                            PathStyle style) {
  const char16_t sep = style.separator;
  std::u16string whole = path;
  if (IsWindows(style)) std::replace(whole.begin(), whole.end(), u'/', sep);
  if (RootLength(whole, style) == 0) {
    if (IsWindows(style) && whole.size() >= 2 && whole[1] == u':') {
      whole.insert(2, 1, sep);  // "d:x": Windows would take d:'s current folder; its root
    } else if (IsWindows(style) && !whole.empty() && whole[0] == sep) {
      // A path starting with a single separator is placed under the working folder's root: "\x"
      // against "C:\w" gives "C:\x".
      whole = working_dir.substr(0, RootLength(working_dir, style)) + whole.substr(1);
    } else {
      whole = working_dir + sep + whole;
    }
  }
  std::size_t root_length = RootLength(whole, style);
  std::u16string result = whole.substr(0, root_length);
  if (result.empty() || result.back() != sep) result.push_back(sep);
  std::vector<std::u16string> parts;
  std::size_t start = root_length;
  // Splits after the root on each separator. Empty parts and "." drop out, and ".." removes the
  // previous part but never climbs above the root: "/a/../../b" gives "/b".
  while (start <= whole.size()) {
    std::size_t end = whole.find(sep, start);
    if (end == std::u16string::npos) end = whole.size();
    const std::u16string part = whole.substr(start, end - start);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result.push_back(sep);
    result += parts[i];
  }
  return result;
}

std::u16string FolderOfPath(const std::u16string& path, PathStyle style) {
  const std::size_t root_length = RootLength(path, style);
  const std::size_t last = path.rfind(style.separator);
  // With no separator past the root, the entry sits at the top, so the root with its separator is
  // the folder: "C:\x" gives "C:\".
  if (last == std::u16string::npos || last < root_length) {
    std::u16string root = path.substr(0, root_length);
    if (root.empty() || root.back() != style.separator) root.push_back(style.separator);
    return root;
  }
  return path.substr(0, last);
}

OpenOutcome OpenFolderOf(FormLists& lists, const std::u16string& path, PathStyle style,
                         const PathKindOf& kind_of) {
  std::u16string folder = path;
  switch (kind_of(path)) {
    case PathKind::kMissing:
      return OpenOutcome::kMissing;
    case PathKind::kUnreadable:
      return OpenOutcome::kUnreadable;
    case PathKind::kFile:
      folder = FolderOfPath(path, style);
      // A file can be there in a folder whose entries cannot be read.
      if (kind_of(folder) != PathKind::kFolder) return OpenOutcome::kUnreadable;
      break;
    case PathKind::kFolder:
      break;
  }
  // If the directory list refuses the folder, the drive list is not touched, so both stay as they
  // were.
  if (!lists.SetDirPath(folder)) return OpenOutcome::kUnreadable;
  lists.SelectDriveOf(folder);
  return OpenOutcome::kOpened;
}

std::u16string OpenFailureNote(OpenOutcome outcome, const std::u16string& shown_path) {
  switch (outcome) {
    case OpenOutcome::kOpened:
      break;
    case OpenOutcome::kMissing:
      return u"\"" + shown_path + u"\" was not opened: there is no such folder or file.";
    case OpenOutcome::kUnreadable:
      return u"\"" + shown_path + u"\" was not opened: it cannot be read.";
  }
  return {};
}

std::optional<std::u16string> DroppedFolder(const std::vector<std::u16string>& paths,
                                             PathStyle style, const PathKindOf& kind_of) {
  std::optional<std::u16string> first_file;
  for (const std::u16string& path : paths) {
    const PathKind kind = kind_of(path);
    // The first folder wins even after files. A file counts only when no folder follows it, and
    // its own folder must then read as a folder.
    if (kind == PathKind::kFolder) return path;
    if (kind == PathKind::kFile && !first_file) first_file = path;
  }
  if (!first_file) return std::nullopt;
  std::u16string folder = FolderOfPath(*first_file, style);
  if (kind_of(folder) != PathKind::kFolder) return std::nullopt;
  return folder;
}

}  // namespace ledgerly
