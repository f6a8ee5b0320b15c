// The rows of a classic directory list: the root of the path, each folder on the way down
// to the path's own folder (the "open" rows), then that folder's subfolders one level
// deeper. Picking a row moves the list to the folder it stands for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ledgerly {

struct FolderRow {
  std::u16string name;  // the root as written ("C:\", "/"), else one folder's name
  int level = 0;        // 0 for the root; a subfolder is one deeper than the path's folder
  bool open = false;    // one of the folders of the path itself
};

// The rows for the absolute `path` and the names of its subfolders, which are shown in
// letter order, ignoring case. A root is "X:" with a separator, "\\server\share" with one,
// or a separator alone.
std::vector<FolderRow> FolderRows(const std::u16string& path, std::vector<std::u16string> subfolders,
                                  char16_t separator);

// The folder that row `index` stands for; `path` is the one the rows were made for.
std::u16string PathOfRow(const std::u16string& path, const std::vector<FolderRow>& rows,
                         std::size_t index, char16_t separator);

// The row of the path's own folder: the last open row.
std::size_t CurrentRow(const std::vector<FolderRow>& rows);

}  // namespace ledgerly
