// Listing::RefreshListing: the iterative walk of sLastPath. A work list of relative
// directory paths takes the place of recursion, each directory is searched to its end
// before the next one is taken, and so at most one search is ever open.
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "entry_line.h"
#include "listing.h"
#include "listing_sort.h"

namespace ledgerly {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Walks `sRoot` (ending in '/') and appends one line per file and per searched directory
// below it to `colLines`, in the order of the searches, subdirectories depth first and each
// directory's subdirectories in the reverse of the order in which its search gave them.
void WalkDirectories(FileSystem& file_system, const ListingWindow& window, EntryLineBuilder& lines,
                     const std::string& sRoot, EntryList& colLines) {
  PathList colWork;
  colWork.Append(std::string());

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

      if (sName == "." || sName == "..") {
        // These always count as directories, so their attributes need no query.
        if (sName == "." && !sRelDir.empty()) lines.AddEntry(sRoot, sRelDir, colLines);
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
          sub_dir.append(sRelDir).append(sName).push_back('/');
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

}  // namespace

Listing::Listing(FileSystem& file_system, ListingWindow& window, char16_t thousands_separator)
    : file_system_(file_system), window_(window), thousands_separator_(thousands_separator) {}

void Listing::RefreshListing() {
  const Clock::time_point started = Clock::now();

  window_.SetBusyPointer(true);
  window_.SetListingText(std::u16string());
  window_.SetInfoCaption(kWorkingCaption);
  window_.RepaintInfo();
  sInfoAction.clear();

  std::string sRoot = sLastPath;
  if (sRoot.empty() || sRoot.back() != '/') sRoot.push_back('/');

  // A stage that throws (out of memory, most likely) ends there, but the pointer, the
  // hand-over and the first batch still happen, so the program never stays busy and shows
  // what was gathered.
  auto colLines = std::make_unique<EntryList>();
  try {
    EntryLineBuilder lines(file_system_, window_, thousands_separator_);
    WalkDirectories(file_system_, window_, lines, sRoot, *colLines);
  } catch (const std::exception&) {
  }
  const Clock::time_point walked = Clock::now();

  try {
    if (window_.IsChecked(Option::kSort)) SortCollection(*colLines);
  } catch (const std::exception&) {
  }
  const Clock::time_point sorted = Clock::now();

  window_.SetBusyPointer(false);
  const std::size_t line_count = colLines->Count();
  // Replacing colPending drops whatever the previous listing had left to show.
  colPending = std::move(colLines);
  ShowNextBatch();
  const Clock::time_point shown = Clock::now();

  last_timings_.walk_seconds = SecondsBetween(started, walked);
  last_timings_.sort_seconds = SecondsBetween(walked, sorted);
  last_timings_.first_batch_seconds = SecondsBetween(sorted, shown);
  last_timings_.lines = line_count;
}

}  // namespace ledgerly
