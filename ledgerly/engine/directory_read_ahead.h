// Reads the directories of a walk ahead of it on worker threads. The walk stays on its own
// thread and in its own order: it asks for each directory when it comes to it and gets the
// entries the search gave, read ahead or, when no worker has got there, read there and then.
// So the walk's result is the same as that of reading each directory when it is reached.
//
// How many workers may search at once is the policy's to say (read_ahead_policy.h), from the
// time and entries of every search, the walk's own and the workers', timed on `clock`. The
// mechanism has one path whatever it says: workers sleep until there is a request they may
// take, and the walk never waits for a worker while there is a directory it can search
// itself; with no worker allowed, nothing is asked for and the walk searches alone.
//
// Workers take first the waiting request the walk will reach first, by its place in the walk's
// order (walk_order.h); among requests of the same place, the newest. Where searches wait on
// their disk or network, a worker that has searched a directory asks at once for its
// subdirectories, and the walk takes their tickets with the directory's entries: so searches
// run ahead as deep as they may, not only as far as the walk has come. What is held ahead is
// bounded, in directories and in entries. A worker's search that finds the
// system out of open files or memory goes back to the walk, which searches it itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "directory_entries.h"
#include "file_system.h"
#include "read_ahead_policy.h"
#include "search_clock.h"

namespace ledgerly {

class DirectoryReadAhead {
 public:
  // `root` ends in the file system's separator; directories are named relative to it. Once
  // `stop` is requested, no new search starts, nobody waits for one in flight and Read gives
  // nothing.
  DirectoryReadAhead(FileSystem& file_system, const std::string& root, bool with_lengths,
                     ReadAheadPolicy policy, std::stop_token stop = {},
                     const SearchClock& clock = SteadySearchClock());
  // Stops the workers, waiting for the searches they are in; what they read and nobody took
  // is dropped.
  ~DirectoryReadAhead();
  DirectoryReadAhead(const DirectoryReadAhead&) = delete;
  DirectoryReadAhead& operator=(const DirectoryReadAhead&) = delete;

  // Whether Ask would take one more directory now: some worker may search and the bounds
  // leave room.
  bool HasRoom() const;
  // Asks for `rel_dir`, at `order` in the walk's order, to be read ahead and gives the ticket
  // that Read takes back, or 0 when it was not taken. Of directories at the same place, ask
  // the soonest last.
  std::uint64_t Ask(const std::string& rel_dir, const std::string& order = {});

  // Gives the entries of `rel_dir` to `take_part`, read ahead under `ticket` (0 for none) in
  // one part, or read now in parts of a few thousand, so that a large directory is never held
  // whole. False, having given nothing, when the directory cannot be searched. When a worker
  // asked for the directory's subdirectories, `child_tickets` gets their tickets, one for each
  // subdirectory entry in the order of the entries (0 for one not asked); else it is emptied.
  bool Read(std::uint64_t ticket, const std::string& rel_dir,
            const std::function<void(const DirectoryEntries&)>& take_part,
            std::vector<std::uint64_t>* child_tickets = nullptr);

 private:
  struct Request {
    enum class State { kWaiting, kReading, kDone };
    State state = State::kWaiting;
    std::string rel_dir;
    std::string order;  // its place in the walk's order
    std::vector<std::uint64_t> child_tickets;
    SearchResult result = SearchResult::kNotSearchable;
    DirectoryEntries entries;
  };

  void Work();
  // Whether a worker may take a request now; `mutex_` held.
  bool WorkerMayTake() const;
  // Takes the waiting request the walk needs soonest and searches it; `lock` is held before
  // and after.
  void ReadSoonest(std::unique_lock<std::mutex>& lock, std::string& path);
  // Asks for the subdirectories of `parent`, just searched by a worker, as far as the bounds
  // leave room; `mutex_` held.
  void AskChildren(Request& parent);
  // Adds a waiting request; `mutex_` held.
  std::uint64_t AddRequest(std::unique_ptr<Request> request);
  // Takes back the request `ticket` once no worker reads it: null when a stop came first or
  // it was never asked; `lock` held.
  std::unique_ptr<Request> TakeRequest(std::unique_lock<std::mutex>& lock, std::uint64_t ticket);
  // The walk's own search of path_, in parts, counted by the policy.
  SearchResult SearchOwn(const std::function<void(const DirectoryEntries&)>& take_part);
  // Tells the policy of one search; `mutex_` held. Wakes the workers it newly allows.
  void CountSearch(std::chrono::nanoseconds spent, std::size_t entries);
  // Starts workers up to what the policy allows. Only the walk's thread starts them, without
  // the lock.
  void StartWorkers();
  // Locks `mutex_` once a worker was started; until then only the walk's thread touches what
  // it guards (but stopping_), and a walk that searches alone pays for no lock.
  std::unique_lock<std::mutex> LockShared() const {
    return workers_.empty() ? std::unique_lock<std::mutex>() : std::unique_lock<std::mutex>(mutex_);
  }
  // Wakes every waiting thread for good: the walk is stopped or the read-ahead goes.
  void Stop();

  FileSystem& file_system_;
  const std::string root_;
  const bool with_lengths_;
  const SearchClock& clock_;

  // The walk's own: its search path and entries, reused from one directory to the next, and
  // the part taker that counts the entries its search gives.
  std::string path_;
  DirectoryEntries entries_;
  const std::function<void(const DirectoryEntries&)>* own_take_part_ = nullptr;
  std::size_t own_entries_ = 0;
  const std::function<void(const DirectoryEntries&)> counting_take_part_;

  mutable std::mutex mutex_;
  // Everything below is guarded by mutex_.
  ReadAheadPolicy policy_;
  std::condition_variable work_ready_;  // a worker may take a request, or stop
  std::condition_variable read_done_;   // a worker's search ended, or stop
  // Every request asked and not yet taken, by ticket. Only Ask and Read (the walk's thread)
  // add and remove them, so a worker's request stays in place while it reads.
  std::map<std::uint64_t, std::unique_ptr<Request>> requests_;
  // Requests no one has taken yet, by place in the walk's order and, within one, newest first
  // (the ticket's complement): the first is searched soonest.
  using WaitingKey = std::pair<std::string, std::uint64_t>;
  static WaitingKey WaitingKeyOf(const Request& request, std::uint64_t ticket) {
    return {request.order, ~ticket};
  }
  std::set<WaitingKey> waiting_;
  std::uint64_t last_ticket_ = 0;
  std::size_t held_entries_ = 0;  // entries read ahead and not yet taken
  unsigned workers_searching_ = 0;
  // While the walk searches again a directory that found the system out of open files or
  // memory, no worker starts a search.
  bool walk_searches_alone_ = false;
  // Set under the lock, so that whoever waits wakes; read without it too.
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;  // only the walk's thread touches it
  // The listing's stop, read rather than called back: the thread that asks for the stop would
  // run a callback, and undoing one that runs on another thread waits for it on a semaphore
  // that the Windows toolchain's library can fail to wake (a walk's end hung there for good).
  // So waits of the walk look at it every kStopCheck, and those of the workers when they wake.
  std::stop_token stop_;

  bool Stopping() const { return stopping_ || stop_.stop_requested(); }
  // Waits on read_done_ until `done`, which must hold once Stopping().
  template <typename Done>
  void WaitForWorkers(std::unique_lock<std::mutex>& lock, Done done) {
    while (!done()) read_done_.wait_for(lock, kStopCheck);
  }
};

}  // namespace ledgerly
