// The listing of one directory: walks it (and, with Scan Subdirectories, every directory
// below it) without recursion, builds one line per file and per searched subdirectory,
// sorts the lines in natural order when Sort Output is checked, and shows them in batches
// of fewer than kBatchLimit UTF-16 characters.
//
// It runs on the window's thread from start to end; failures of the file system are
// skipped silently and never stop a listing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "entry_list.h"
#include "file_system.h"
#include "listing_options.h"
#include "listing_window.h"

namespace ledgerly {

// A batch is always shorter than this, counted in UTF-16 characters with every CR LF.
inline constexpr std::size_t kBatchLimit = 41369;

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

class Listing {
 public:
  Listing(FileSystem& file_system, ListingWindow& window);

  // Lists the directory `sLastPath` under `options`; an empty path lists the top directory
  // (the file system's separator alone: "/", or "\\" on the current drive).
  void RefreshListing(const std::string& sLastPath, const ListingOptions& options);

  // Moves the next batch of colPending into txtMain.
  void ShowNextBatch();

  // The Click event of lblInfo: the next batch while sInfoAction is "NEXT".
  void ClickInfo();

  // "NEXT" while a click on lblInfo is to show the next batch, else "".
  std::u16string sInfoAction;
  // Lines not yet shown, the next first; null when there are none.
  std::unique_ptr<EntryList> colPending;

  const ListingTimings& last_timings() const { return last_timings_; }

 private:
  FileSystem& file_system_;
  ListingWindow& window_;
  ListingTimings last_timings_;
};

}  // namespace ledgerly
