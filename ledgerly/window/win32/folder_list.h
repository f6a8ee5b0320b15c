// dirMain on Windows: the classic directory list. An owner-drawn list box shows the root of
// its path, the folders down to the path's own folder, and that folder's subfolders one
// level deeper (folder_rows.h). A double click or Enter on a row moves the list there; its
// path is the folder it is on, which the change watcher polls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "file_system.h"
#include "folder_rows.h"

namespace ledgerly {

class FolderList {
 public:
  // The list reads folders through `file_system`, which outlives it.
  HWND Create(HWND parent, int id, HINSTANCE instance, FileSystem& file_system);
  HWND hwnd() const { return list_; }

  // The folder the list is on, "C:\" for a root.
  const std::wstring& Path() const { return path_; }

  // Moves to `path` (absolute, or "d:" for that drive's current directory) when it is a
  // folder whose subfolders can be read; otherwise the list stays where it was. A path the
  // list is on already changes nothing and reads nothing.
  bool SetPath(const std::wstring& path);

  // The folder of the highlighted row.
  std::wstring SelectedRowPath() const;

  void SetItemHeight(int pixels);
  void MeasureItem(MEASUREITEMSTRUCT& item) const;
  void DrawItem(const DRAWITEMSTRUCT& item) const;

 private:
  HWND list_ = nullptr;
  FileSystem* file_system_ = nullptr;
  std::wstring path_;
  std::vector<FolderRow> rows_;
  int item_height_ = 16;
};

}  // namespace ledgerly
