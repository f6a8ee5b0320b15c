#include "subfolder_reader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>

namespace ledgerly {
namespace {

std::atomic<int> live_reader_threads{0};

}  // namespace

// What the reader's threads share with it; each thread holds a reference, so a thread left
// behind keeps what it writes to until it ends.
struct SubfolderReader::Shared {
  ReadSubdirectories read;  // called without the lock, from several threads at once

  std::mutex mutex;
  std::condition_variable thread_ended;
  std::function<void()> wake;                 // guarded; empty once the reader is gone
  std::deque<DirectoryTree::PendingRead> waiting;  // guarded: reads no thread took yet
  std::vector<Result> results;                // guarded
  int running = 0;                            // guarded: threads that have not finished
  std::vector<std::thread::id> finished;      // guarded: threads about to return, to join

  // Reads `first`, then any read that waits, until none is left.
  void Run(DirectoryTree::PendingRead first) {
    DirectoryTree::PendingRead read = std::move(first);
    for (;;) {
      std::vector<std::string> names;
      try {
        names = this->read(read.path);
      } catch (...) {
        // A folder that cannot be read shows no folders, as a failed read says.
      }
      std::unique_lock<std::mutex> lock(mutex);
      if (wake) {
        results.push_back({std::move(read), std::move(names)});
        wake();
      }
      if (waiting.empty() || !wake) break;
      read = std::move(waiting.front());
      waiting.pop_front();
    }
  }
};

SubfolderReader::SubfolderReader(ReadSubdirectories read, std::function<void()> wake)
    : shared_(std::make_shared<Shared>()) {
  shared_->read = std::move(read);
  shared_->wake = std::move(wake);
}

SubfolderReader::~SubfolderReader() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->wake = nullptr;
  shared_->waiting.clear();
  // Long enough for a read that is not stuck; one on a share that went away is not waited for.
  shared_->thread_ended.wait_for(lock, std::chrono::milliseconds(100),
                                 [this] { return shared_->running == 0; });
  lock.unlock();
  JoinEnded();
  for (std::thread& thread : threads_) thread.detach();
}

void SubfolderReader::Start(DirectoryTree::PendingRead read) {
  JoinEnded();
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->running >= kMaxThreads) {
      shared_->waiting.push_back(std::move(read));
      return;
    }
    ++shared_->running;
  }
  ++live_reader_threads;
  try {
    threads_.emplace_back([shared = shared_, read]() mutable {
      shared->Run(std::move(read));
      {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        --shared->running;
        shared->finished.push_back(std::this_thread::get_id());
      }
      shared->thread_ended.notify_all();
      shared.reset();
      --live_reader_threads;
    });
  } catch (const std::system_error&) {
    // No thread to be had: the read waits for one of the running ones, or, with none
    // running, is made here.
    --live_reader_threads;
    std::unique_lock<std::mutex> lock(shared_->mutex);
    --shared_->running;
    if (shared_->running > 0) {
      shared_->waiting.push_back(std::move(read));
      return;
    }
    lock.unlock();
    shared_->Run(std::move(read));
  }
}

std::vector<SubfolderReader::Result> SubfolderReader::TakeResults() {
  JoinEnded();
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  return std::exchange(shared_->results, {});
}

void SubfolderReader::JoinEnded() {
  std::vector<std::thread::id> finished;
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    finished.swap(shared_->finished);
  }
  if (finished.empty()) return;
  std::erase_if(threads_, [&](std::thread& thread) {
    if (std::find(finished.begin(), finished.end(), thread.get_id()) == finished.end()) {
      return false;
    }
    thread.join();
    return true;
  });
}

int SubfolderReader::LiveThreads() { return live_reader_threads.load(); }

}  // namespace ledgerly
