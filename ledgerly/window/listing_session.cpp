#include "listing_session.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

#include "grouped_number.h"
#include "listing_control.h"

namespace ledgerly {
namespace {

std::atomic<int> live_listing_threads{0};

}  // namespace

// One listing being gathered. Its thread owns a reference, so a listing left behind keeps
// what it writes to until it ends.
struct ListingSession::Job {
  std::string path;  // the listed folder, as sLastPath was when it started
  char16_t thousands_separator = u',';
  std::stop_source stop;
  ListingProgress progress;
  std::thread thread;  // joined or let go by the session only

  std::mutex mutex;
  std::condition_variable finished_signal;
  bool ended = false;                       // guarded by mutex: `gathered` holds the result
  bool finished = false;                    // guarded by mutex: the thread is about to return
  std::optional<GatheredListing> gathered;  // guarded by mutex
};

// The wake-up a listing's thread calls at its end; closed when the session goes, so that
// a thread left behind never reaches a window that is no more.
struct ListingSession::Waker {
  void Wake() {
    const std::lock_guard<std::mutex> lock(mutex);
    if (wake) wake();
  }
  void Close() {
    const std::lock_guard<std::mutex> lock(mutex);
    wake = nullptr;
  }
  std::mutex mutex;
  std::function<void()> wake;
};

ListingSession::ListingSession(FileSystem& file_system, FileSystemFactory new_file_system,
                               ListingWindow& window, TickSource& ticks,
                               std::function<void()> wake)
    : file_system_(file_system),
      new_file_system_(std::move(new_file_system)),
      ticks_(ticks),
      waker_(std::make_shared<Waker>()),
      listing_(file_system, window) {
  waker_->wake = std::move(wake);
}

ListingSession::~ListingSession() {
  waker_->Close();
  // Long enough for any listing that is not stuck to notice its stop between two directories.
  EndListings(std::chrono::milliseconds(250));
}

void ListingSession::Tick(const PathReader& current_path, const OptionsReader& options) {
  JoinEnded();
  if (current_ && current_path() != watched_.sLastPath) {
    Abandon();
    relist_ = true;
  }
  if (current_) return;
  if (std::optional<WatchedState> next = WatcherTick(ticks_, current_path, watched_)) {
    watched_ = std::move(*next);
    Start(options());
  } else if (relist_) {
    // The user came back to the folder whose listing was dropped: it is listed again, as
    // the watcher would have after its hold-off.
    const std::uint32_t now = ticks_.Now();
    if (TicksSince(watched_.lLastScanTick, now) > kHoldOffMs) {
      watched_.lLastScanTick = now;
      Start(options());
    }
  }
}

void ListingSession::ToggleOption(const PathReader& current_path, const OptionsReader& options) {
  watched_ = OptionToggle(ticks_, current_path, watched_);
  Start(options());
}

void ListingSession::ListOpenedFolder(const PathReader& current_path,
                                      const OptionsReader& options) {
  JoinEnded();
  watched_.sLastPath = current_path();
  watched_.lLastScanTick = ticks_.Now();
  Start(options());
}

void ListingSession::RefreshListing(const ListingOptions& options) { Start(options); }

void ListingSession::Start(const ListingOptions& options) {
  Abandon();
  relist_ = false;
  listing_.BeginListing();

  auto job = std::make_shared<Job>();
  job->path = watched_.sLastPath;
  job->thousands_separator = options.thousands_separator;
  std::unique_ptr<FileSystem> file_system = new_file_system_();
  auto gather = [job, file_system = std::move(file_system), options,
                 waker = waker_]() mutable {
    // The result is shown as soon as it is complete; a stopped walk may still wait a moment
    // for searches in flight to return before the thread ends.
    const auto deliver = [&job, &waker](GatheredListing gathered) {
      {
        const std::lock_guard<std::mutex> lock(job->mutex);
        if (job->ended) return;
        job->gathered = std::move(gathered);
        job->ended = true;
      }
      waker->Wake();
    };
    try {
      GatherListing(*file_system, job->path, options, {job->stop.get_token(), &job->progress},
                    deliver);
    } catch (...) {
      // Whatever escaped the walk's own handling still ends the listing, empty.
    }
    deliver(GatheredListing{});
    file_system.reset();
    {
      const std::lock_guard<std::mutex> lock(job->mutex);
      job->finished = true;
    }
    job->finished_signal.notify_all();
    --live_listing_threads;
  };
  // Held apart from the thread, so that a thread that cannot be started leaves it whole.
  const auto run = std::make_shared<decltype(gather)>(std::move(gather));
  ++live_listing_threads;
  try {
    job->thread = std::thread([run] { (*run)(); });
  } catch (const std::system_error&) {
    // No thread to be had: the listing runs here, as the program's design has it.
    (*run)();
    const std::lock_guard<std::mutex> lock(job->mutex);
    listing_.FinishListing(std::move(*job->gathered));
    return;
  }
  current_ = std::move(job);
}

void ListingSession::Stop() {
  if (current_) current_->stop.request_stop();
}

void ListingSession::Abandon() {
  if (!current_) return;
  current_->stop.request_stop();
  abandoned_.push_back(std::move(current_));
}

void ListingSession::ListingEnded() {
  JoinEnded();
  if (!current_) return;
  GatheredListing gathered;
  {
    const std::lock_guard<std::mutex> lock(current_->mutex);
    if (!current_->ended) return;
    gathered = std::move(*current_->gathered);
  }
  // Its thread may still be waiting for a search in flight; it is joined once it has ended.
  abandoned_.push_back(std::move(current_));
  listing_.FinishListing(std::move(gathered));
}

void ListingSession::JoinEnded() {
  std::erase_if(abandoned_, [](const std::shared_ptr<Job>& job) {
    {
      const std::lock_guard<std::mutex> lock(job->mutex);
      if (!job->finished) return false;
    }
    job->thread.join();
    return true;
  });
}

bool ListingSession::EndListings(std::chrono::milliseconds wait) {
  Abandon();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  bool all_ended = true;
  for (const std::shared_ptr<Job>& job : abandoned_) {
    job->stop.request_stop();
    bool ended = false;
    {
      std::unique_lock<std::mutex> lock(job->mutex);
      ended = job->finished_signal.wait_until(lock, deadline, [&] { return job->finished; });
    }
    if (ended) {
      job->thread.join();
    } else {
      // Stuck in a search that does not return (a share that went away): it ends on its own.
      job->thread.detach();
      all_ended = false;
    }
  }
  abandoned_.clear();
  return all_ended;
}

int ListingSession::LiveListingThreads() { return live_listing_threads.load(); }

std::u16string ListingSession::ProgressText() const {
  if (!current_) return {};
  const ListingProgress::Snapshot progress = current_->progress.Read();
  const char separator = file_system_.Separator();
  std::string folder = current_->path;
  if (folder.empty() || folder.back() != separator) folder.push_back(separator);
  folder += progress.folder;
  if (folder.size() > 1 && folder.back() == separator) folder.pop_back();

  std::u16string text = u"Listing\u2026 ";
  text += FormatGroupedNumber(static_cast<std::int64_t>(progress.lines),
                              current_->thousands_separator);
  text += progress.lines == 1 ? u" line" : u" lines";
  text += u" \u00B7 ";
  const std::size_t start = text.size();
  text.resize(start + folder.size());
  text.resize(static_cast<std::size_t>(file_system_.WriteDisplayText(text.data() + start, folder) -
                                       text.data()));
  return text;
}

}  // namespace ledgerly
