// How a listing that runs on a thread of its own is watched and stopped from another: the
// request to stop, and how far it has got (the lines made so far and the folder being read).
// The listing only ever writes the progress and reads the request; whoever started it reads
// the progress as often as it likes.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>

namespace ledgerly {

class ListingProgress {
 public:
  struct Snapshot {
    std::size_t lines = 0;
    std::string folder;  // the folder being searched, relative to the listed one
  };

  void SetLines(std::size_t lines) { lines_.store(lines, std::memory_order_relaxed); }
  void SetFolder(std::string_view rel_dir) {
    const std::lock_guard<std::mutex> lock(mutex_);
    folder_.assign(rel_dir);
  }
  Snapshot Read() const {
    Snapshot snapshot;
    snapshot.lines = lines_.load(std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(mutex_);
    snapshot.folder = folder_;
    return snapshot;
  }

 private:
  std::atomic<std::size_t> lines_{0};
  mutable std::mutex mutex_;
  std::string folder_;
};

struct ListingControl {
  // Once requested, the walk ends before the next directory, or the next part of a large
  // one, keeping the lines made so far.
  std::stop_token stop;
  // Told as the walk goes, when not null.
  ListingProgress* progress = nullptr;
  // Called on the walk's thread once it has made its last line, with whether it left out
  // subdirectories, before it waits for the searches still in flight ahead of it: what was
  // listed can be shown while those return from a slow share.
  std::function<void(bool left_out_subdirectories)> walked;
};

}  // namespace ledgerly
