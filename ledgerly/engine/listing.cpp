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

Listing::Listing(FileSystem& file_system, ListingWindow& window)
    : file_system_(file_system), window_(window) {}

void Listing::RefreshListing(const std::string& sLastPath, const ListingOptions& options) {
  const Clock::time_point started = Clock::now();

  window_.SetBusyPointer(true);
  window_.SetListingText(std::u16string());
  window_.SetInfoCaption(kWorkingCaption);
  window_.RepaintInfo();
  sInfoAction.clear();

  const char separator = file_system_.Separator();
  std::string sRoot = sLastPath;
  if (sRoot.empty() || sRoot.back() != separator) sRoot.push_back(separator);

  // A stage that throws (out of memory, most likely) ends there, but the pointer, the
  // hand-over and the first batch still happen, so the program never stays busy and shows
  // what was gathered.
  auto colLines = std::make_unique<EntryList>();
  try {
    EntryLineBuilder lines(file_system_, options);
    WalkDirectories(file_system_, options, lines, sRoot, *colLines);
  } catch (const std::exception&) {
  }
  const Clock::time_point walked = Clock::now();

  try {
    if (options.sorted) SortCollection(*colLines);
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
