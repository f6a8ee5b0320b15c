#include "directory_walk.h"

#include <string>
#include <string_view>
#include <utility>

namespace ledgerly {

void WalkDirectories(FileSystem& file_system, const ListingWindow& window, EntryLineBuilder& lines,
                     const std::string& sRoot, EntryList& colLines) {
  // Directories below sRoot are reached from their parents, never through a link, for as
  // long as this walk lasts, however it ends.
  struct WalkScope {
    FileSystem& file_system;
    ~WalkScope() { file_system.EndWalk(); }
  } walk_scope{file_system};
  file_system.BeginWalk(sRoot);

  PathList colWork;
  colWork.Append(std::string());

  // The file system says how its paths are written; the walk itself is the same everywhere.
  const char separator = file_system.Separator();
  const std::string_view self_name = file_system.SelfName();
  const std::string_view parent_name = file_system.ParentName();

  // Reused for every directory and entry, so an entry costs no path allocation.
  std::string dir_path;
  std::string entry_path;
  std::string sName;

  while (!colWork.Empty()) {
    const std::string sRelDir = std::move(colWork.Item(1));
    colWork.Remove(1);
    dir_path.assign(sRoot).append(sRelDir);

    // A directory that cannot be searched gives nothing, not even its own line. The search
    // ends by itself after its last name or when reading fails midway; both end the loop.
    for (bool found = file_system.StartSearch(dir_path, &sName); found;
         found = file_system.NextName(&sName)) {
      // An empty name would queue the directory itself again and never end.
      if (sName.empty()) continue;

      if (sName == self_name || sName == parent_name) {
        // These always count as directories, so their attributes need no query.
        if (sName == self_name && !sRelDir.empty()) lines.AddEntry(sRoot, sRelDir, colLines);
        continue;
      }

      entry_path.assign(dir_path).append(sName);
      const auto attributes = file_system.Attributes(entry_path);
      // Unknown attributes count as a directory: searching it is harmless, since a file's
      // search fails and gives nothing.
      if (!attributes || (*attributes & kDirectoryAttribute) != 0) {
        if (window.IsChecked(Option::kSubDirs)) {
          std::string sub_dir;
          sub_dir.reserve(sRelDir.size() + sName.size() + 1);
          sub_dir.append(sRelDir).append(sName).push_back(separator);
          if (colWork.Empty()) {
            colWork.Append(std::move(sub_dir));
          } else {
            colWork.InsertBefore(1, std::move(sub_dir));
          }
        }
      } else {
        lines.AddEntry(sRoot, std::string_view(entry_path).substr(sRoot.size()), colLines);
      }
    }
  }
}


}  // namespace ledgerly
