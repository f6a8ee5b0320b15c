#include "directory_read_ahead.h"

#include <chrono>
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

}  // namespace

DirectoryReadAhead::DirectoryReadAhead(FileSystem& file_system, const std::string& root,
                                       bool with_lengths, unsigned threads, bool from_start)
    : file_system_(file_system),
      root_(root),
      with_lengths_(with_lengths),
      threads_(threads),
      searches_wait_(from_start) {}

DirectoryReadAhead::~DirectoryReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool DirectoryReadAhead::HasRoom() const {
  if (threads_ == 0 || !searches_wait_) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size() < kMaxOutstanding;
}

std::uint64_t DirectoryReadAhead::Ask(const std::string& rel_dir) {
  if (threads_ == 0) return 0;
  auto request = std::make_unique<Request>();
  request->rel_dir = rel_dir;
  std::uint64_t ticket = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (requests_.size() >= kMaxOutstanding) return 0;
    ticket = last_ticket_ + 1;
    const auto added = requests_.emplace(ticket, std::move(request)).first;
    try {
      waiting_.insert(ticket);
    } catch (...) {
      requests_.erase(added);
      throw;
    }
    last_ticket_ = ticket;
  }
  // Workers start with the first directory asked for, so a listing of one directory starts none.
  if (workers_.empty()) {
    try {
      workers_.reserve(threads_);
      for (unsigned i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::exception&) {
      // Fewer workers, or none, only means that the walk reads more itself.
    }
  }
  work_ready_.notify_one();
  return ticket;
}

void DirectoryReadAhead::Work() {
  std::string path;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] {
      return stopping_ || (!waiting_.empty() && held_entries_ < kMaxHeldEntries);
    });
    if (stopping_) return;
    const auto newest = std::prev(waiting_.end());
    Request& request = *requests_.find(*newest)->second;
    waiting_.erase(newest);
    request.state = Request::State::kReading;
    lock.unlock();

    bool searched = false;
    bool failed = false;
    try {
      path.assign(root_).append(request.rel_dir);
      searched = file_system_.SearchDirectory(path, with_lengths_, &request.entries);
    } catch (const std::exception&) {
      failed = true;
      request.entries.Clear();
    }

    lock.lock();
    request.searched = searched;
    request.failed = failed;
    request.state = Request::State::kDone;
    held_entries_ += request.entries.Count();
    read_done_.notify_all();
  }
}

const DirectoryEntries* DirectoryReadAhead::Read(std::uint64_t ticket, const std::string& rel_dir) {
  if (ticket != 0) {
    std::unique_ptr<Request> request;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto found = requests_.find(ticket);
      if (found != requests_.end()) {
        // One that no worker has started is read here, below, like one never asked for.
        if (found->second->state == Request::State::kWaiting) waiting_.erase(ticket);
        read_done_.wait(lock, [&] { return found->second->state != Request::State::kReading; });
        request = std::move(found->second);
        requests_.erase(found);
        if (request->state == Request::State::kDone) held_entries_ -= request->entries.Count();
      }
    }
    work_ready_.notify_one();
    if (request && request->state == Request::State::kDone && !request->failed) {
      if (!request->searched) return nullptr;
      entries_.swap(request->entries);
      return &entries_;
    }
  }
  path_.assign(root_).append(rel_dir);
  const auto started = std::chrono::steady_clock::now();
  const bool searched = file_system_.SearchDirectory(path_, with_lengths_, &entries_);
  if (!searches_wait_ && threads_ != 0) {
    // Searches that wait on their disk or network far longer than their entries take to read
    // from memory mean that reading ahead pays; on a warm local disk it would only add the
    // cost of handing directories between threads. An average over several searches keeps a
    // moment when the machine was busy elsewhere from deciding it.
    own_search_time_ += std::chrono::steady_clock::now() - started -
                        kPerEntry * static_cast<int>(entries_.Count());
    ++own_searches_;
    searches_wait_ = own_searches_ >= kSearchesToJudge &&
                     own_search_time_ > kWaitingSearch * static_cast<int>(own_searches_);
  }
  return searched ? &entries_ : nullptr;
}

}  // namespace ledgerly
