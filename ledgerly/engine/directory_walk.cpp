#include "directory_walk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "descriptor_budget.h"
#include "directory_read_ahead.h"
#include "processors.h"
#include "read_ahead_tuning.h"
#include "walk_order.h"

namespace ledgerly {
namespace {

// A directory the walk will search, relative to the walked one, its place in the walk's order
// (walk_order.h) and the ticket under which it was asked to be read ahead (0 when it was not).
struct WorkItem {
  std::string sRelDir;
  std::string order;
  std::uint64_t ticket = 0;
};

// Thrown from a part of a search to end the walk there once a stop is requested.
struct WalkStopped {};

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
    item.ticket = read_ahead.Ask(item.sRelDir, item.order);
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
      order_ = &item.order;
      subdirectories_ = 0;
      if (control_.progress) control_.progress->SetFolder(item.sRelDir);
      // A directory that cannot be searched gives nothing, not even its own line; one whose
      // search failed midway gives what it read until then. Subdirectories a worker asked for
      // already come with their tickets.
      read_ahead.Read(item.ticket, item.sRelDir, take_part, &child_tickets_);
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

      // The same test as the read-ahead's, which takes tickets for the same subdirectories.
      if (IsSubdirectoryEntry(entry, self_name_, parent_name_)) {
        if (options_.sub_dirs) {
          WorkItem sub_dir;
          sub_dir.sRelDir.reserve(sRelDir.size() + sName.size() + 1);
          sub_dir.sRelDir.append(sRelDir).append(sName).push_back(separator_);
          sub_dir.order = *order_;
          AppendChildOrder(sub_dir.order, subdirectories_);
          if (subdirectories_ < child_tickets_.size()) {
            sub_dir.ticket = child_tickets_[subdirectories_];
          }
          ++subdirectories_;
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
  // The directory's place in the walk's order, its subdirectories met so far, and the tickets
  // a worker took for them.
  const std::string* order_ = nullptr;
  std::size_t subdirectories_ = 0;
  std::vector<std::uint64_t> child_tickets_;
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
  // Workers search beside the walk's own search, within the walk's budget of open files.
  const unsigned most_workers =
      options.sub_dirs ? std::min(options.read_ahead_threads, WalkDescriptorBudget().searches - 1)
                       : 0;
  const ReadAheadPolicy policy(
      most_workers, options.processors != 0 ? options.processors : UsableProcessors(),
      options.read_ahead_from_start);
  DirectoryReadAhead read_ahead(file_system, sRoot, options.file_sizes, policy, control.stop);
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
