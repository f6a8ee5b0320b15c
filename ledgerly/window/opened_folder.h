// A folder handed to the window from outside it: the path on the program's command line, or
// the items dropped onto the window. Which folder that opens (a file opens the folder that
// holds it), moving the lists there as the start-up does, and what the window says when the
// path cannot be opened. Paths are in the front end's units (UTF-16 on Windows, one byte a
// unit on Linux).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drive_items.h"
#include "form_lists.h"

namespace ledgerly {

enum class PathKind {
  kMissing,     // nothing there
  kFolder,      // a folder whose entries can be read
  kFile,        // any other entry: a file, a device, a socket
  kUnreadable,  // there, but it cannot be looked at or its entries cannot be read
};

// What the absolute `path` is on this system (path_kind_posix.cpp, win32/path_kind_win32.cpp).
PathKind KindOfPath(const std::u16string& path);

using PathKindOf = std::function<PathKind(const std::u16string&)>;

// `path` made absolute against `working_dir` when it is relative, with "." and ".."
// components and repeated or trailing separators taken out ("/" and "C:\" keep theirs). A
// Windows path may use '/' too; it comes back with '\'.
std::u16string AbsolutePath(const std::u16string& path, const std::u16string& working_dir,
                            PathStyle style);

// The folder that holds the absolute, normal `path`: "/" or "C:\" for an entry at the top.
std::u16string FolderOfPath(const std::u16string& path, PathStyle style);

enum class OpenOutcome { kOpened, kMissing, kUnreadable };

// Moves the lists onto the folder the absolute, normal `path` names, or onto the folder that
// holds it when it is a file: the directory list to the folder and the drive list onto the
// drive that holds it, as the start-up opens the working folder, without a drive change. When
// that cannot be done both lists stay as they were.
OpenOutcome OpenFolderOf(FormLists& lists, const std::u16string& path, PathStyle style,
                         const PathKindOf& kind_of);

// What lblInfo's tooltip says when `outcome` is no kOpened, naming the path as `shown_path`;
// "" for kOpened.
std::u16string OpenFailureNote(OpenOutcome outcome, const std::u16string& shown_path);

// The folder that dropped items (absolute paths) open: the first of them that is a folder,
// or, when none is, the folder of the first file. Empty when none can be opened: the drop is
// refused.
std::optional<std::u16string> DroppedFolder(const std::vector<std::u16string>& paths,
                                             PathStyle style, const PathKindOf& kind_of);

}  // namespace ledgerly
