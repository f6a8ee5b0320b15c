#include "directory_read_ahead.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

namespace ledgerly {
namespace {

// Directories asked for and not yet taken by the walk: enough to keep every worker busy
// ahead of a walk that takes them quickly, and few enough that little is read in vain when a
// listing ends early.
constexpr std::size_t kMaxOutstanding = 256;
// Entries held ahead; no worker starts a new search beyond this.
constexpr std::size_t kMaxHeldEntries = std::size_t{1} << 20;
// A search slower than this, beyond its entries' own share, waited on a disk or a network.
constexpr std::chrono::microseconds kWaitingSearch{500};
constexpr std::chrono::microseconds kPerEntry{2};
constexpr std::size_t kSearchesToJudge = 8;
// Entries of the walk's own search made into lines at a time: a part stays in the processor's
// cache while its lines are made, and a folder of 200,000 files is not held twice, as entries
// and as lines.
constexpr std::size_t kPartEntries = 4096;
// Workers beside the walk on a warm local disk. On two processors one worker gave 0.83 x the
// time of a bare single-threaded walk, two gave 0.92: the walk needs its processor too.
constexpr unsigned kAlongsideWorkers = 1;
// How long a thread watches for the next change before it sleeps until woken: longer than
// a warm local search takes, far shorter than a search that waits.
constexpr std::chrono::microseconds kWatchTime{50};

// Tells the processor that this thread only watches memory, so that it spends less on it.
inline void PauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

DirectoryReadAhead::DirectoryReadAhead(FileSystem& file_system, const std::string& root,
                                       bool with_lengths, unsigned threads, bool from_start,
                                       unsigned processors, std::stop_token stop)
    : file_system_(file_system),
      root_(root),
      with_lengths_(with_lengths),
      threads_(threads),
      timed_take_part_([this](const DirectoryEntries& part) {
        const auto part_started = Clock::now();
        own_entries_ += part.Count();
        (*own_take_part_)(part);
        own_taking_ += Clock::now() - part_started;
      }) {
  if (stop.stop_possible()) on_stop_.emplace(std::move(stop), [this] { Stop(); });
  if (threads_ == 0) return;
  // With one processor, a worker could only take turns with the walk: nothing is read ahead
  // until searches are seen to wait.
  mode_ = from_start ? Mode::kWaiting : processors >= 2 ? Mode::kAlongside : Mode::kOff;
}

DirectoryReadAhead::~DirectoryReadAhead() {
  Stop();
  for (std::thread& worker : workers_) worker.join();
}

void DirectoryReadAhead::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    changes_.fetch_add(1, std::memory_order_release);
  }
  work_ready_.notify_all();
  read_done_.notify_all();
}

bool DirectoryReadAhead::HasRoom() const {
  if (threads_ == 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return !stopping_ && mode_ != Mode::kOff && requests_.size() < kMaxOutstanding;
}

std::uint64_t DirectoryReadAhead::Ask(const std::string& rel_dir) {
  if (threads_ == 0) return 0;
  auto request = std::make_unique<Request>();
  request->rel_dir = rel_dir;
  std::uint64_t ticket = 0;
  unsigned wanted_workers = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || mode_ == Mode::kOff || requests_.size() >= kMaxOutstanding) return 0;
    ticket = last_ticket_ + 1;
    const auto added = requests_.emplace(ticket, std::move(request)).first;
    try {
      waiting_.insert(ticket);
    } catch (...) {
      requests_.erase(added);
      throw;
    }
    last_ticket_ = ticket;
    changes_.fetch_add(1, std::memory_order_release);
    // Workers start with the first directory asked for, so a listing of one directory starts
    // none.
    wanted_workers = WantedWorkers();
  }
  StartWorkers(wanted_workers);
  work_ready_.notify_one();
  return ticket;
}

unsigned DirectoryReadAhead::WantedWorkers() const {
  switch (mode_) {
    case Mode::kOff:
      break;
    case Mode::kAlongside:
      return std::min(threads_, kAlongsideWorkers);
    case Mode::kWaiting:
      return threads_;
  }
  return 0;
}

void DirectoryReadAhead::StartWorkers(unsigned count) {
  if (workers_.size() >= count) return;
  try {
    workers_.reserve(count);
    while (workers_.size() < count) workers_.emplace_back([this] { Work(); });
  } catch (const std::exception&) {
    // Fewer workers, or none, only means that the walk reads more itself.
  }
}

bool DirectoryReadAhead::WorkReady() const {
  return stopping_ || (!waiting_.empty() && held_entries_ < kMaxHeldEntries);
}

template <typename Waiting>
void DirectoryReadAhead::WatchBriefly(std::unique_lock<std::mutex>& lock, Waiting waiting) {
  const auto watch_until = Clock::now() + kWatchTime;
  while (waiting()) {
    const std::uint64_t seen = changes_.load(std::memory_order_acquire);
    lock.unlock();
    bool watched_enough = false;
    for (unsigned spins = 1; changes_.load(std::memory_order_acquire) == seen; ++spins) {
      PauseProcessor();
      if (spins % 64 == 0 && Clock::now() > watch_until) {
        watched_enough = true;
        break;
      }
    }
    lock.lock();
    if (watched_enough) return;
  }
}

void DirectoryReadAhead::Work() {
  std::string path;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (mode_ == Mode::kAlongside) WatchBriefly(lock, [this] { return !WorkReady(); });
    work_ready_.wait(lock, [this] { return WorkReady(); });
    if (stopping_) return;
    ReadNewest(lock, path);
  }
}

void DirectoryReadAhead::ReadNewest(std::unique_lock<std::mutex>& lock, std::string& path) {
  const auto newest = std::prev(waiting_.end());
  Request& request = *requests_.find(*newest)->second;
  waiting_.erase(newest);
  request.state = Request::State::kReading;
  lock.unlock();

  bool searched = false;
  bool failed = false;
  const auto started = Clock::now();
  try {
    path.assign(root_).append(request.rel_dir);
    searched = file_system_.SearchDirectory(path, with_lengths_, &request.entries);
  } catch (const std::exception&) {
    failed = true;
    request.entries.Clear();
  }
  const auto spent = Clock::now() - started;

  lock.lock();
  request.searched = searched;
  request.failed = failed;
  request.state = Request::State::kDone;
  held_entries_ += request.entries.Count();
  JudgeSearch(spent, request.entries.Count());
  changes_.fetch_add(1, std::memory_order_release);
  read_done_.notify_one();
}

void DirectoryReadAhead::JudgeSearch(Clock::duration spent, std::size_t entries) {
  if (mode_ == Mode::kWaiting) return;
  // Searches that wait on their disk or network far longer than their entries take to read
  // from memory mean that many searches in flight pay; on a warm local disk they would only
  // add the cost of handing directories between threads. An average over several searches
  // keeps a moment when the machine was busy elsewhere from deciding it.
  search_time_ += spent - kPerEntry * static_cast<int>(entries);
  ++searches_;
  if (searches_ >= kSearchesToJudge &&
      search_time_ > kWaitingSearch * static_cast<int>(searches_)) {
    mode_ = Mode::kWaiting;
  }
}

bool DirectoryReadAhead::Read(std::uint64_t ticket, const std::string& rel_dir,
                              const std::function<void(const DirectoryEntries&)>& take_part) {
  if (ticket != 0) {
    std::unique_ptr<Request> request;
    bool held_at_bound = false;
    unsigned wanted_workers = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto found = requests_.find(ticket);
      if (found != requests_.end()) {
        Request& asked = *found->second;
        const auto reading = [&] {
          return asked.state == Request::State::kReading && !stopping_;
        };
        if (asked.state == Request::State::kWaiting) {
          // One that no worker has started is read here, below, like one never asked for.
          waiting_.erase(ticket);
        } else if (reading() && mode_ == Mode::kAlongside) {
          // Rather than wait for the worker, search what the walk needs after it.
          while (reading() && !waiting_.empty() && held_entries_ < kMaxHeldEntries) {
            ReadNewest(lock, path_);
          }
          WatchBriefly(lock, reading);
        }
        read_done_.wait(lock, [&] { return !reading(); });
        // A worker may still be in its search, writing the request: it stays where it is.
        if (stopping_) return false;
        request = std::move(found->second);
        requests_.erase(found);
        if (request->state == Request::State::kDone) {
          held_at_bound = held_entries_ >= kMaxHeldEntries;
          held_entries_ -= request->entries.Count();
        }
      }
      // More workers once the searches so far were seen to wait.
      wanted_workers = WantedWorkers();
    }
    StartWorkers(wanted_workers);
    if (held_at_bound) work_ready_.notify_all();
    if (request && request->state == Request::State::kDone && !request->failed) {
      if (!request->searched) return false;
      if (!request->entries.Empty()) take_part(request->entries);
      return true;
    }
  }
  if (threads_ != 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
  }
  path_.assign(root_).append(rel_dir);
  if (threads_ == 0) {
    return file_system_.SearchDirectoryInParts(path_, with_lengths_, kPartEntries, &entries_,
                                               take_part);
  }
  // Only the search's own time counts towards deciding whether searches wait, not the time
  // taken by the parts' lines.
  own_take_part_ = &take_part;
  own_entries_ = 0;
  own_taking_ = {};
  const auto started = Clock::now();
  const bool searched = file_system_.SearchDirectoryInParts(path_, with_lengths_, kPartEntries,
                                                            &entries_, timed_take_part_);
  const auto spent = Clock::now() - started - own_taking_;
  const std::size_t entries = own_entries_;
  std::lock_guard<std::mutex> lock(mutex_);
  JudgeSearch(spent, entries);
  return searched;
}

}  // namespace ledgerly
