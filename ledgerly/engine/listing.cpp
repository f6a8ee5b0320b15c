/*
 * Runs a directory listing in stages. GatherListing walks and optionally sorts without touching
 * the window, and hands a GatheredListing to a callback. Listing's BeginListing and FinishListing
 * update the window before and after that. RefreshListing chains all three on the caller's thread
 * and records the walk, sort and first-batch times of the last listing.
 */
#include "listing.h"

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "directory_walk.h"
#include "entry_line.h"
#include "listing_sort.h"

namespace ledgerly {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

void GatherListing(FileSystem& file_system, const std::string& sLastPath,
                   const ListingOptions& options, const ListingControl& control,
                   const std::function<void(GatheredListing)>& deliver) {
  const Clock::time_point started = Clock::now();
  const char separator = file_system.Separator();
  std::string sRoot = sLastPath;
  // Makes the root always end in the separator, so an empty path becomes the separator alone.
  if (sRoot.empty() || sRoot.back() != separator) sRoot.push_back(separator);

  // A stage that throws (out of memory, most likely) ends there, but the pointer, the
  // hand-over and the first batch still happen, so the program never stays busy and shows
  // what was gathered.
  GatheredListing gathered;
  gathered.thousands_separator = options.thousands_separator;
  bool delivered = false;
  // The walk calls this through walk_control.walked once its last line is made; otherwise it is
  // called after the walk. `delivered` keeps the second call from happening once the walk has made
  // the first.
  const auto sort_and_deliver = [&](bool unlisted_subfolders) {
    gathered.unlisted_subfolders = unlisted_subfolders;
    gathered.stopped = control.stop.stop_requested();
    const Clock::time_point walked = Clock::now();
    try {
      // If the sort throws, the lines are still delivered, in whatever order the sort left them.
      if (options.sorted) SortCollection(gathered.lines);
    } catch (const std::exception&) {
    }
    // The walk is timed up to this lambda's entry, so the sort time never includes the walk.
    gathered.walk_seconds = SecondsBetween(started, walked);
    gathered.sort_seconds = SecondsBetween(walked, Clock::now());
    delivered = true;
    // `gathered` is moved out here, so it must not be read after this call.
    deliver(std::move(gathered));
  };
  ListingControl walk_control = control;
  walk_control.walked = sort_and_deliver;
  try {
    EntryLineBuilder lines(file_system, options);
    WalkDirectories(file_system, options, lines, sRoot, gathered.lines, walk_control);
  } catch (const std::exception&) {
  }
  // Covers a walk that threw or returned without calling `walked`; the listing is then reported as
  // leaving out no subfolders.
  if (!delivered) sort_and_deliver(false);
}

GatheredListing GatherListing(FileSystem& file_system, const std::string& sLastPath,
                              const ListingOptions& options, const ListingControl& control) {
  GatheredListing result;
  // `deliver` is called before GatherListing returns, so `result` holds the listing by the time it
  // is returned.
  GatherListing(file_system, sLastPath, options, control,
                [&result](GatheredListing gathered) { result = std::move(gathered); });
  return result;
}

Listing::Listing(FileSystem& file_system, ListingWindow& window)
    : file_system_(file_system), window_(window) {}

void Listing::RefreshListing(const std::string& sLastPath, const ListingOptions& options) {
  BeginListing();
  // Runs with a default ListingControl: no stop request and no progress report.
  FinishListing(GatherListing(file_system_, sLastPath, options));
}

void Listing::BeginListing() {
  window_.SetBusyPointer(true);
  window_.SetListingText(std::u16string());
  window_.SetInfoCaption(kWorkingCaption);
  window_.RepaintInfo();
  sInfoAction.clear();
  // The previous listing goes now, before the new one takes memory of its own.
  colPending.reset();
  lines_ = EntryList();
  batch_ends_.clear();
  batches_shown_ = 0;
  listed_ = false;
  stopped_ = false;
  ReportStatus();
}

void Listing::FinishListing(GatheredListing gathered) {
  const Clock::time_point finishing = Clock::now();
  window_.SetBusyPointer(false);
  // Counted before the lines are moved into TakeLines, for the timings.
  const std::size_t line_count = gathered.lines.Count();
  try {
    TakeLines(std::move(gathered.lines), gathered.unlisted_subfolders,
              gathered.thousands_separator, gathered.stopped);
  } catch (const std::exception&) {
    // No room even to plan the batches: the listing ends with nothing to show.
    colPending.reset();
    lines_ = EntryList();
    batch_ends_.clear();
  }
  // Runs on both paths, the one where the lines were taken and the one where taking them failed.
  ShowNextBatch();

  last_timings_.walk_seconds = gathered.walk_seconds;
  last_timings_.sort_seconds = gathered.sort_seconds;
  // Measures only the window's share of the work: from entering FinishListing to having shown the
  // first batch.
  last_timings_.first_batch_seconds = SecondsBetween(finishing, Clock::now());
  last_timings_.lines = line_count;
}

}  // namespace ledgerly
