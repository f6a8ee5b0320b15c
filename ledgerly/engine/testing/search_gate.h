// Holds a walk before a search, on the thread that searches, until the test releases it: a
// share that hangs on a folder, so that a test can look at a window or a session while a
// listing runs, stop it, or end the program under it. One search is held at a time; others
// pass meanwhile.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "search_hook_file_system.h"

namespace ledgerly::testing {

class SearchGate {
 public:
  // Holds the search that comes after `skip` more, or, with `dir`, the next search of `dir`.
  void HoldNext(int skip = 0, std::string dir = {}) {
    const std::lock_guard<std::mutex> lock(mutex_);
    hold_ = true;
    skip_ = skip;
    dir_ = std::move(dir);
  }
  void Release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      hold_ = false;
    }
    changed_.notify_all();
  }
  bool Holding() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return holding_;
  }
  // Waits up to five seconds for a search to be held; a window's test waits in its event loop
  // instead, polling Holding.
  bool WaitHolding() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return holding_; });
  }

  void BeforeSearch(const std::string& dir) {
    searched = true;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!hold_ || holding_ || (!dir_.empty() && dir != dir_) || skip_-- > 0) return;
    holding_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !hold_; });
    holding_ = false;
  }

  // Some search has started since it was last cleared.
  std::atomic<bool> searched{false};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool hold_ = false;
  int skip_ = 0;
  std::string dir_;
  bool holding_ = false;
};

// A file system of its own (as each listing has), its searches passing `gate` first.
template <typename Real>
class GatedFileSystem : public SearchHookFileSystem {
 public:
  explicit GatedFileSystem(SearchGate& gate) : SearchHookFileSystem(real_) {
    before_search = [&gate](const std::string& dir) { gate.BeforeSearch(dir); };
  }

 private:
  Real real_;
};

}  // namespace ledgerly::testing
