// Reads the directories of a walk ahead of it on worker threads. The walk stays on its own
// thread and in its own order: it asks for each directory when it comes to it and gets the
// entries the search gave, read ahead or, when no worker has got there, read there and then.
// So the walk's result is the same as that of reading each directory when it is reached.
//
// Two reasons make reading ahead pay, and each has its own way:
// - Alongside: where the machine has a second processor, one worker searches there while the
//   walk makes the lines of what was searched before, and the walk itself searches a directory
//   it will soon need rather than wait for the worker's. Searches of a warm local disk take
//   some 20 microseconds each, so between directories the worker watches for the next one for
//   a moment instead of sleeping until woken.
// - Waiting: once searches are seen to wait on their disk or network, many workers keep many
//   searches in flight at once, each sleeping while it has nothing to do.
//
// The walk's work list is a stack (the subdirectories of a directory go to its front), so the
// directory pushed last is searched next: workers take waiting requests newest first. What is
// held ahead is bounded, in directories and in entries.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "directory_entries.h"
#include "file_system.h"

namespace ledgerly {

class DirectoryReadAhead {
 public:
  // `root` ends in the file system's separator; directories are named relative to it. With
  // no worker threads nothing is read ahead; with `from_start`, searches count as waiting
  // from the first one on. `processors` is how many the process may run on. Once `stop` is
  // requested, no new search starts, nobody waits for one in flight and Read gives nothing.
  DirectoryReadAhead(FileSystem& file_system, const std::string& root, bool with_lengths,
                     unsigned threads, bool from_start, unsigned processors,
                     std::stop_token stop = {});
  // Stops the workers, waiting for the searches they are in; what they read and nobody took
  // is dropped.
  ~DirectoryReadAhead();
  DirectoryReadAhead(const DirectoryReadAhead&) = delete;
  DirectoryReadAhead& operator=(const DirectoryReadAhead&) = delete;

  // Asks for `rel_dir` to be read ahead and gives the ticket that Read takes back, or 0 when
  // the bounds leave no room now. Ask in the order the walk will search, the soonest last.
  std::uint64_t Ask(const std::string& rel_dir);
  // Whether Ask would take one more directory now.
  bool HasRoom() const;

  // Gives the entries of `rel_dir` to `take_part`, read ahead under `ticket` (0 for none) in
  // one part, or read now in parts of a few thousand, so that a large directory is never held
  // whole. False, having given nothing, when the directory cannot be searched.
  bool Read(std::uint64_t ticket, const std::string& rel_dir,
            const std::function<void(const DirectoryEntries&)>& take_part);

 private:
  using Clock = std::chrono::steady_clock;
  enum class Mode { kOff, kAlongside, kWaiting };

  struct Request {
    enum class State { kWaiting, kReading, kDone };
    State state = State::kWaiting;
    std::string rel_dir;
    bool searched = false;
    // A search that could not complete (out of memory) is left to the walk.
    bool failed = false;
    DirectoryEntries entries;
  };

  void Work();
  // Whether a worker has a request to take now.
  bool WorkReady() const;
  // Takes the newest waiting request and searches it; `lock` is held before and after.
  void ReadNewest(std::unique_lock<std::mutex>& lock, std::string& path);
  // Counts one search that took `spent` towards deciding whether searches wait; `lock` held.
  void JudgeSearch(Clock::duration spent, std::size_t entries);
  // How many workers the mode asks for; `lock` held.
  unsigned WantedWorkers() const;
  // Wakes every waiting thread for good: the walk is stopped or the read-ahead goes.
  void Stop();
  // Starts workers up to `count`. Only the walk's thread starts them, without the lock.
  void StartWorkers(unsigned count);
  // Watches for a change for a moment while `waiting()` holds; `lock` is held before and after.
  template <typename Waiting>
  void WatchBriefly(std::unique_lock<std::mutex>& lock, Waiting waiting);

  FileSystem& file_system_;
  const std::string root_;
  const bool with_lengths_;
  const unsigned threads_;

  std::string path_;          // the walk's own search path, reused
  DirectoryEntries entries_;  // the storage of the walk's own searches, reused
  // The walk's own search passes its parts on through this, timing what they take apart from
  // the search.
  const std::function<void(const DirectoryEntries&)>* own_take_part_ = nullptr;
  std::size_t own_entries_ = 0;
  Clock::duration own_taking_{};
  const std::function<void(const DirectoryEntries&)> timed_take_part_;

  mutable std::mutex mutex_;
  Mode mode_ = Mode::kOff;
  // The searches timed so far, to decide whether they wait.
  Clock::duration search_time_{};
  std::size_t searches_ = 0;
  std::condition_variable work_ready_;
  std::condition_variable read_done_;
  // Bumped whenever a request is asked for or done, for watching without the lock.
  std::atomic<std::uint64_t> changes_{0};
  // Every request asked and not yet taken, by ticket. Only Ask and Read (the walk's thread)
  // add and remove them, so a worker's request stays in place while it reads.
  std::map<std::uint64_t, std::unique_ptr<Request>> requests_;
  // Tickets no worker has taken yet; the newest (searched soonest) last.
  std::set<std::uint64_t> waiting_;
  std::uint64_t last_ticket_ = 0;
  std::size_t held_entries_ = 0;  // entries read ahead and not yet taken
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  // Last, so that it goes first: a stop requested meanwhile finds everything else in place.
  std::optional<std::stop_callback<std::function<void()>>> on_stop_;
};

}  // namespace ledgerly
