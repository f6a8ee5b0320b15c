// The listing of one directory: walks it (and, with Scan Subdirectories, every directory
// below it) without recursion, builds one line per file and per searched subdirectory,
// sorts the lines in natural order when Sort Output is checked, and shows them in batches
// of fewer than kBatchLimit UTF-16 characters.
//
// RefreshListing runs a listing from start to end on the caller's thread. A window that keeps
// answering meanwhile splits it in three: BeginListing and FinishListing on the window's
// thread, GatherListing (the walk and the sort, which show nothing) on a thread of its own.
// Either way the lines, batches and captions are the same. Failures of the file system are
// skipped silently and never stop a listing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch_plan.h"
#include "entry_list.h"
#include "file_system.h"
#include "listing_control.h"
#include "listing_options.h"
#include "listing_status.h"
#include "listing_window.h"
#include "pending_lines.h"

namespace ledgerly {

inline constexpr char16_t kWorkingCaption[] = u"Working...";
inline constexpr char16_t kMoreFilesCaption[] = u"More files.  Click here to show next batch.";
inline constexpr char16_t kNextAction[] = u"NEXT";

// How long the last RefreshListing spent in each stage, for tools that measure the engine.
struct ListingTimings {
  double walk_seconds = 0;
  double sort_seconds = 0;
  double first_batch_seconds = 0;
  std::size_t lines = 0;
};

// The lines of one listing, walked and sorted, before the window takes them.
struct GatheredListing {
  EntryList lines;
  bool unlisted_subfolders = false;
  // A stop was requested before the walk came to its end: the lines are what it made until then.
  bool stopped = false;
  char16_t thousands_separator = u',';
  double walk_seconds = 0;
  double sort_seconds = 0;
};

// The walk of `sLastPath` (empty for the top directory) and, with Sort Output, the sort.
// Touches no window, so it may run on any thread; `control` watches and stops it. The result
// goes to `deliver` as soon as it is complete, which may be before this returns: a stopped walk
// still waits for the searches in flight ahead of it before it ends.
void GatherListing(FileSystem& file_system, const std::string& sLastPath,
                   const ListingOptions& options, const ListingControl& control,
                   const std::function<void(GatheredListing)>& deliver);
// The same, the result returned.
GatheredListing GatherListing(FileSystem& file_system, const std::string& sLastPath,
                              const ListingOptions& options, const ListingControl& control = {});

class Listing {
 public:
  Listing(FileSystem& file_system, ListingWindow& window);

  // Lists the directory `sLastPath` under `options`; an empty path lists the top directory
  // (the file system's separator alone: "/", or "\\" on the current drive).
  void RefreshListing(const std::string& sLastPath, const ListingOptions& options);

  // What the window shows as a listing starts: the busy pointer, an empty txtMain,
  // "Working..." painted at once; the previous listing is let go.
  void BeginListing();
  // Ends the listing begun last with what was gathered: the pointer back, the first batch.
  void FinishListing(GatheredListing gathered);

  // Makes `lines` the current listing, all of it pending, and finds where its batches end;
  // RefreshListing does this once the lines are complete. Shows nothing yet.
  void TakeLines(EntryList lines, bool unlisted_subfolders = false,
                 char16_t thousands_separator = u',', bool stopped = false);

  // Moves the next batch of colPending into txtMain.
  void ShowNextBatch();

  // The Click event of lblInfo: the next batch while sInfoAction is "NEXT".
  void ClickInfo();

  // Where the user stands in the listing; the window is also told after every change.
  ListingStatus Status() const;

  // Every line of the current listing, every batch in order, as one text: what showing and
  // copying the batches one after another gives. None when it would be longer than
  // `max_units` UTF-16 units or memory cannot hold it; never a part of it.
  std::optional<std::u16string> WholeListingText(std::size_t max_units) const;

  // "NEXT" while a click on lblInfo is to show the next batch, else "".
  std::u16string sInfoAction;
  // Lines not yet shown, the next first; null when there are none.
  std::unique_ptr<PendingLines> colPending;

  const ListingTimings& last_timings() const { return last_timings_; }

 private:
  void ReportStatus() { window_.ShowListingStatus(Status()); }

  FileSystem& file_system_;
  ListingWindow& window_;
  ListingTimings last_timings_;

  // The whole current listing, kept until the next listing starts.
  EntryList lines_;
  // BatchEnds of lines_, and how many of those batches have been shown.
  std::vector<std::size_t> batch_ends_;
  std::size_t batches_shown_ = 0;
  bool listed_ = false;
  bool unlisted_subfolders_ = false;
  bool stopped_ = false;
  char16_t thousands_separator_ = u',';
};

}  // namespace ledgerly
