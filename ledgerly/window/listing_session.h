// The listing session of one window: what the change watcher recorded, the listing being
// gathered on a thread of its own, its stop request and its progress, and the listing the
// user reads (batches, where the user stands). Both front ends keep only toolkit calls: they
// hand their timer ticks, option toggles and Stop here, and call ListingEnded on the window's
// thread whenever the session's wake-up reaches it.
//
// The program was designed to run a listing on the window's thread, handling no event until it
// ends. Here the walk and the sort run beside the window instead, and everything the user
// sees of a listing that runs to its end is the same: "Working..." and the busy pointer at
// once, then the same lines, batches and captions, shown on the window's thread in the same
// calls. What the window handles meanwhile only brings the end state sooner: a toggle or
// another folder would have listed again right after the old listing anyway, so they stop
// it and its results are dropped (each listing is a job of its own, and only the current
// job's result is shown); Stop keeps what was listed so far; closing never waits for a
// search stuck in the kernel.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "change_watcher.h"
#include "file_system.h"
#include "listing.h"
#include "listing_options.h"
#include "listing_window.h"
#include "tick_source.h"

namespace ledgerly {

class ListingSession {
 public:
  // A file system of its own for each listing, so that a listing left behind in a search
  // that never returns shares nothing with the next one.
  using FileSystemFactory = std::function<std::unique_ptr<FileSystem>()>;
  using PathReader = std::function<std::string()>;
  using OptionsReader = std::function<ListingOptions()>;

  // `file_system` shows paths on the window's thread; `wake` is called on a listing's thread
  // when it ends and must make the window's thread call ListingEnded soon (a queued call, a
  // posted message). It is never called once the session is gone.
  ListingSession(FileSystem& file_system, FileSystemFactory new_file_system,
                 ListingWindow& window, TickSource& ticks, std::function<void()> wake);
  // Stops every listing and waits a moment for them; one stuck in the kernel is left behind.
  ~ListingSession();
  ListingSession(const ListingSession&) = delete;
  ListingSession& operator=(const ListingSession&) = delete;

  // The timer's tick: the change watcher. A path that differs from the one being listed stops
  // that listing at once; the watcher's hold-off then decides when the new path is listed.
  void Tick(const PathReader& current_path, const OptionsReader& options);
  // An option's click, its check mark already flipped: lists again at once.
  void ToggleOption(const PathReader& current_path, const OptionsReader& options);
  // A folder handed over from outside the window (a drop), already in the directory list: the
  // watcher records it with the tick as its own tick would, and it is listed at once, without
  // the hold-off: the user asked for it.
  void ListOpenedFolder(const PathReader& current_path, const OptionsReader& options);
  // Lists the watcher's sLastPath under `options`, stopping any listing that runs.
  void RefreshListing(const ListingOptions& options);
  // Asks the running listing to stop; what it listed so far becomes the listing.
  void Stop();
  // On the window's thread, after a wake-up: shows the listing that ended, if it is the
  // current one, and lets go of the threads that ended.
  void ListingEnded();

  // A listing is being gathered (the window shows "Working..." and the busy pointer).
  bool Running() const { return current_ != nullptr; }
  // "Listing… 12,345 lines · /the/folder/being/read"; "" when none runs.
  std::u16string ProgressText() const;

  // Asks every listing to stop and waits up to `wait` for their threads. True when none is
  // left; the others are let go and end on their own.
  bool EndListings(std::chrono::milliseconds wait);
  // Listing threads of any session that have not ended yet: a process that ends with some
  // must not run its static destructors under them.
  static int LiveListingThreads();

  Listing& listing() { return listing_; }
  const Listing& listing() const { return listing_; }
  const WatchedState& watched() const { return watched_; }

 private:
  struct Job;
  struct Waker;

  void Start(const ListingOptions& options);
  // Stops the current listing and drops whatever it still gives.
  void Abandon();
  // Joins the threads of listings whose threads have ended; `current_` is left alone.
  void JoinEnded();

  FileSystem& file_system_;
  FileSystemFactory new_file_system_;
  TickSource& ticks_;
  std::shared_ptr<Waker> waker_;
  Listing listing_;
  WatchedState watched_;
  std::shared_ptr<Job> current_;
  // Listings stopped, dropped or shown whose threads have not been joined yet.
  std::vector<std::shared_ptr<Job>> abandoned_;
  // The watcher moved away from a listing it had started: list again once the hold-off allows.
  bool relist_ = false;
};

}  // namespace ledgerly
