// Reads folders of the directory list beside the window, so that a share that answers late,
// or whose server is gone and never answers, holds neither the window nor the reads of other
// folders. Each read runs on a thread of its own, up to a few at once (the rest wait their
// turn); a thread stuck in the kernel is let go when the reader goes, never waited for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "directory_tree.h"

namespace ledgerly {

class SubfolderReader {
 public:
  struct Result {
    DirectoryTree::PendingRead read;
    std::vector<std::string> names;
  };

  // `read` is called on the reader's threads, several at once. `wake` is called on a reader's
  // thread when a result is ready and must make the window's thread call TakeResults soon (a
  // queued call); it is never called once the reader is gone.
  SubfolderReader(ReadSubdirectories read, std::function<void()> wake);
  // Waits a moment for reads that are not stuck; the others are let go and end on their own.
  ~SubfolderReader();
  SubfolderReader(const SubfolderReader&) = delete;
  SubfolderReader& operator=(const SubfolderReader&) = delete;

  void Start(DirectoryTree::PendingRead read);
  // On the window's thread: the reads that ended since the last call, in the order they ended.
  std::vector<Result> TakeResults();

  // Reads that may run at once; more wait for one of them to end.
  static constexpr int kMaxThreads = 8;
  // Threads of any reader that have not ended yet: a process that ends with some must not
  // run its static destructors under them.
  static int LiveThreads();

 private:
  struct Shared;

  void JoinEnded();

  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> threads_;
};

}  // namespace ledgerly
