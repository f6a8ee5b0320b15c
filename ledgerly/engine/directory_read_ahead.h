// Reads the directories of a walk ahead of it on worker threads, so that many searches are in
// flight at once where each one waits on a disk or a network. The walk stays on its own thread
// and in its own order: it asks for each directory when it comes to it and gets the entries
// the search gave, read ahead or, when no worker has got there, read there and then. So the
// walk's result is the same as that of reading each directory when it is reached.
//
// The walk's work list is a stack (the subdirectories of a directory go to its front), so the
// directory pushed last is searched next: workers take waiting requests newest first. What is
// held ahead is bounded, in directories and in entries. Reading ahead starts only once a search
// has been seen to wait on its disk or network.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "directory_entries.h"
#include "file_system.h"

namespace ledgerly {

class DirectoryReadAhead {
 public:
  // `root` ends in the file system's separator; directories are named relative to it. With
  // no worker threads nothing is read ahead; with `from_start`, reading ahead does not wait
  // until a search has been seen to wait.
  DirectoryReadAhead(FileSystem& file_system, const std::string& root, bool with_lengths,
                     unsigned threads, bool from_start = false);
  // Stops the workers; what they read and nobody took is dropped.
  ~DirectoryReadAhead();
  DirectoryReadAhead(const DirectoryReadAhead&) = delete;
  DirectoryReadAhead& operator=(const DirectoryReadAhead&) = delete;

  // Asks for `rel_dir` to be read ahead and gives the ticket that Read takes back, or 0 when
  // the bounds leave no room now. Ask in the order the walk will search, the soonest last.
  std::uint64_t Ask(const std::string& rel_dir);
  // Whether Ask would take one more directory now.
  bool HasRoom() const;

  // The entries of `rel_dir`, read ahead under `ticket` (0 for none) or read now; null when
  // the directory cannot be searched. Valid until the next call.
  const DirectoryEntries* Read(std::uint64_t ticket, const std::string& rel_dir);

 private:
  struct Request {
    enum class State { kWaiting, kReading, kDone };
    State state = State::kWaiting;
    std::string rel_dir;
    bool searched = false;
    // A worker that could not complete the search (out of memory) leaves it to the walk.
    bool failed = false;
    DirectoryEntries entries;
  };

  void Work();

  FileSystem& file_system_;
  const std::string root_;
  const bool with_lengths_;
  const unsigned threads_;

  std::string path_;          // the walk's own search path, reused
  // Whether the walk's own searches have shown that they wait (a network share, a cold
  // disk): until then, nothing is read ahead.
  bool searches_wait_ = false;
  std::chrono::steady_clock::duration own_search_time_{};
  std::size_t own_searches_ = 0;
  DirectoryEntries entries_;  // what Read gave last

  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable read_done_;
  // Every request asked and not yet taken, by ticket. Only Ask and Read (the walk's thread)
  // add and remove them, so a worker's request stays in place while it reads.
  std::map<std::uint64_t, std::unique_ptr<Request>> requests_;
  // Tickets no worker has taken yet; the newest (searched soonest) last.
  std::set<std::uint64_t> waiting_;
  std::uint64_t last_ticket_ = 0;
  std::size_t held_entries_ = 0;  // entries read ahead and not yet taken
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace ledgerly
