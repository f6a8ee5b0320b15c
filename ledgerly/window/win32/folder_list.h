// dirMain on Windows: the classic directory list. An owner-drawn list box shows the root of
// its path, the folders down to the path's own folder, and that folder's subfolders one
// level deeper (folder_rows.h). A double click or Enter on a row moves the list there; its
// path is the folder it is on, which the change watcher polls.
//
// Finding the subfolders means reading every entry of the folder, which in a folder of a
// hundred thousand files takes a good part of a second. The list moves to a folder at once
// and reads its subfolders when the window is next idle: the window is not held back from
// showing at start, and a folder the start passes through on its way (the working folder,
// then the program's) is never read.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "file_system.h"
#include "folder_rows.h"

namespace ledgerly {

class FolderList {
 public:
  FolderList() = default;
  ~FolderList();
  FolderList(const FolderList&) = delete;
  FolderList& operator=(const FolderList&) = delete;

  // The list reads folders through `file_system`, which outlives it.
  HWND Create(HWND parent, int id, HINSTANCE instance, FileSystem& file_system);
  HWND hwnd() const { return list_; }

  // The folder the list is on, "C:\" for a root.
  const std::wstring& Path() const { return path_; }

  // Moves to `path` (absolute, or "d:" for that drive's current directory) when it is a
  // folder that can be opened for reading; otherwise the list stays where it was. Its
  // subfolders follow when the window is idle. A path the list is on already changes nothing
  // and reads nothing.
  bool SetPath(const std::wstring& path);
  // Reads and shows the subfolders of the path the list moved to, when they are still to
  // come; true when it read them. The window's idle turn does this; tests call it themselves.
  bool ReadPendingSubfolders();

  // The folder of the highlighted row.
  std::wstring SelectedRowPath() const;

  void SetItemHeight(int pixels);
  void MeasureItem(MEASUREITEMSTRUCT& item) const;
  void DrawItem(const DRAWITEMSTRUCT& item) const;

 private:
  static void CALLBACK OnIdleRead(HWND list, UINT message, UINT_PTR id, DWORD time);
  void ShowRows();

  HWND list_ = nullptr;
  FileSystem* file_system_ = nullptr;
  std::wstring path_;
  std::vector<FolderRow> rows_;
  bool subfolders_pending_ = false;
  int item_height_ = 16;
};

}  // namespace ledgerly
