#include "directory_walk.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "directory_read_ahead.h"
#include "processors.h"

namespace ledgerly {
namespace {

// A directory the walk will search, relative to the walked one, with the ticket under which
// it was asked to be read ahead (0 when it was not).
struct WorkItem {
  std::string sRelDir;
  std::uint64_t ticket = 0;
};

// Thrown from a part of a search to end the walk there once a stop is requested.
struct WalkStopped {};

// How far down the work list the walk looks for directories to read ahead.
constexpr std::size_t kReadAheadWindow = 64;

// Asks for the first directories of the work list that are not asked for yet, the soonest
// last, so that the workers take it first.
void AskAhead(BasicEntryList<WorkItem>& colWork, DirectoryReadAhead& read_ahead) {
  std::array<WorkItem*, kReadAheadWindow> unasked;
  std::size_t count = 0;
  std::size_t looked = 0;
  for (auto it = colWork.begin(); it != colWork.end() && looked < kReadAheadWindow;
       ++it, ++looked) {
    if (it->ticket == 0) unasked[count++] = &*it;
  }
  while (count > 0 && read_ahead.HasRoom()) {
    WorkItem& item = *unasked[--count];
    item.ticket = read_ahead.Ask(item.sRelDir);
    if (item.ticket == 0) break;
  }
}

// One walk: the work list, and what each part of a search's entries adds to it and to the lines.
class Walk {
 public:
  Walk(FileSystem& file_system, const ListingOptions& options, EntryLineBuilder& lines,
       EntryList& colLines, const ListingControl& control)
      : options_(options),
        control_(control),
        lines_(lines),
        colLines_(colLines),
        separator_(file_system.Separator()),
        self_name_(file_system.SelfName()),
        parent_name_(file_system.ParentName()) {
    colWork_.Append(WorkItem{});
  }

  bool Run(DirectoryReadAhead& read_ahead) {
    const std::function<void(const DirectoryEntries&)> take_part =
        [this](const DirectoryEntries& entries) {
          if (control_.stop.stop_requested()) throw WalkStopped{};
          TakeEntries(entries);
          if (control_.progress) control_.progress->SetLines(colLines_.Count());
        };
    while (!colWork_.Empty() && !control_.stop.stop_requested()) {
      WorkItem item = std::move(colWork_.Item(1));
      colWork_.Remove(1);
      sRelDir_ = &item.sRelDir;
      if (control_.progress) control_.progress->SetFolder(item.sRelDir);
      // A directory that cannot be searched gives nothing, not even its own line; one whose
      // search failed midway gives what it read until then.
      read_ahead.Read(item.ticket, item.sRelDir, take_part);
      if (read_ahead.HasRoom()) AskAhead(colWork_, read_ahead);
    }
    return left_out_subdirectories_;
  }

  bool left_out_subdirectories() const { return left_out_subdirectories_; }

 private:
  // Entries of the directory at sRelDir_, in the order its search gave them.
  void TakeEntries(const DirectoryEntries& entries) {
    const std::string& sRelDir = *sRelDir_;
    for (std::size_t i = 0; i < entries.Count(); ++i) {
      const DirectoryEntry entry = entries.At(i);
      const std::string_view sName = entry.name;
      // An empty name would queue the directory itself again and never end.
      if (sName.empty()) continue;

      if (sName == self_name_ || sName == parent_name_) {
        // These always count as directories, so their attributes do not matter.
        if (sName == self_name_ && !sRelDir.empty()) lines_.AddDirectory(sRelDir, colLines_);
        continue;
      }

      // Unknown attributes count as a directory: searching it is harmless, since a file's
      // search fails and gives nothing.
      if (!entry.attributes || (*entry.attributes & kDirectoryAttribute) != 0) {
        if (options_.sub_dirs) {
          WorkItem sub_dir;
          sub_dir.sRelDir.reserve(sRelDir.size() + sName.size() + 1);
          sub_dir.sRelDir.append(sRelDir).append(sName).push_back(separator_);
          colWork_.InsertBefore(1, std::move(sub_dir));
        } else if (entry.attributes) {
          // Only a known directory: an entry of unknown kind may well be a file.
          left_out_subdirectories_ = true;
        }
      } else {
        lines_.AddFile(sRelDir, sName, entry.length, colLines_);
      }
    }
  }

  const ListingOptions& options_;
  const ListingControl& control_;
  EntryLineBuilder& lines_;
  EntryList& colLines_;
  // The file system says how its paths are written; the walk itself is the same everywhere.
  const char separator_;
  const std::string_view self_name_;
  const std::string_view parent_name_;
  BasicEntryList<WorkItem> colWork_;
  const std::string* sRelDir_ = nullptr;
  bool left_out_subdirectories_ = false;
};

}  // namespace

bool WalkDirectories(FileSystem& file_system, const ListingOptions& options,
                     EntryLineBuilder& lines, const std::string& sRoot, EntryList& colLines,
                     const ListingControl& control) {
  // Directories below sRoot are reached from their parents, never through a link, for as
  // long as this walk lasts, however it ends; the read-ahead stops before the walk ends.
  struct WalkScope {
    FileSystem& file_system;
    ~WalkScope() { file_system.EndWalk(); }
  } walk_scope{file_system};
  file_system.BeginWalk(sRoot);
  DirectoryReadAhead read_ahead(file_system, sRoot, options.file_sizes,
                                options.sub_dirs ? options.read_ahead_threads : 0,
                                options.read_ahead_from_start,
                                options.processors != 0 ? options.processors : UsableProcessors(),
                                control.stop);
  Walk walk(file_system, options, lines, colLines, control);
  bool left_out_subdirectories = false;
  try {
    left_out_subdirectories = walk.Run(read_ahead);
  } catch (const WalkStopped&) {
    left_out_subdirectories = walk.left_out_subdirectories();
  }
  // The read-ahead lets go of its workers only after this, once their searches return.
  if (control.walked) control.walked(left_out_subdirectories);
  return left_out_subdirectories;
}

}  // namespace ledgerly
