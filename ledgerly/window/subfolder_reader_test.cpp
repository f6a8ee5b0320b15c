#include "subfolder_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ledgerly {
namespace {

using namespace std::chrono_literals;

// Folders whose reads hang until the test lets them go, as on a share whose server is gone,
// and a window's thread that takes the results when woken.
class SubfolderReaderTest : public ::testing::Test {
 protected:
  ~SubfolderReaderTest() override {
    ReleaseAll();
    reader.reset();
    // Threads let go of by a test end before its fixture does.
    for (int i = 0; i < 500 && SubfolderReader::LiveThreads() > 0; ++i) {
      std::this_thread::sleep_for(10ms);
    }
  }

  std::vector<std::string> Read(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex);
    ++reading[path];
    changed.notify_all();
    changed.wait(lock, [&] { return held.count(path) == 0; });
    --reading[path];
    return {path + "-child"};
  }
  void Hold(const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex);
    held.insert(path);
  }
  void ReleaseAll() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      held.clear();
    }
    changed.notify_all();
  }
  // Waits until `count` reads of held folders are under way.
  bool WaitHeldReads(int count) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 5s, [&] {
      int held_reads = 0;
      for (const auto& [path, n] : reading) held_reads += held.count(path) != 0 ? n : 0;
      return held_reads == count;
    });
  }
  int HeldReads() {
    const std::lock_guard<std::mutex> lock(mutex);
    int held_reads = 0;
    for (const auto& [path, n] : reading) held_reads += held.count(path) != 0 ? n : 0;
    return held_reads;
  }

  void Wake() {
    const std::lock_guard<std::mutex> lock(mutex);
    ++wakes;
    changed.notify_all();
  }
  // Waits for a wake-up and takes the results as the window's thread does; the paths read.
  std::vector<std::string> TakeWhenWoken() {
    {
      std::unique_lock<std::mutex> lock(mutex);
      if (!changed.wait_for(lock, 5s, [&] { return wakes > 0; })) return {"(no wake-up)"};
      wakes = 0;
    }
    std::vector<std::string> paths;
    for (SubfolderReader::Result& result : reader->TakeResults()) {
      EXPECT_EQ(result.names, std::vector<std::string>{result.read.path + "-child"});
      paths.push_back(result.read.path);
    }
    return paths;
  }

  static DirectoryTree::PendingRead ReadOf(const std::string& path) {
    return {DirectoryTree::kRoot, 1, path};
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::string> held;
  std::map<std::string, int> reading;
  int wakes = 0;
  std::unique_ptr<SubfolderReader> reader = std::make_unique<SubfolderReader>(
      [this](const std::string& path) { return Read(path); }, [this] { Wake(); });
};

// Start returns while the read hangs, another folder is read meanwhile, and the hanging one
// comes back once its share answers.
TEST_F(SubfolderReaderTest, HangingReadHoldsNeitherTheCallerNorOtherFolders) {
  Hold("/dead");
  reader->Start(ReadOf("/dead"));
  ASSERT_TRUE(WaitHeldReads(1));
  reader->Start(ReadOf("/live"));
  EXPECT_EQ(TakeWhenWoken(), std::vector<std::string>{"/live"});
  EXPECT_TRUE(reader->TakeResults().empty());
  ReleaseAll();
  EXPECT_EQ(TakeWhenWoken(), std::vector<std::string>{"/dead"});
}

// With every thread the reader may have stuck, further reads wait their turn and are not lost.
TEST_F(SubfolderReaderTest, ReadsBeyondTheThreadsAllowedWaitTheirTurn) {
  for (int i = 0; i <= SubfolderReader::kMaxThreads; ++i) {
    const std::string path = "/f" + std::to_string(i);
    Hold(path);
    reader->Start(ReadOf(path));
  }
  ASSERT_TRUE(WaitHeldReads(SubfolderReader::kMaxThreads));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(HeldReads(), SubfolderReader::kMaxThreads);  // the last one has no thread yet
  EXPECT_LE(SubfolderReader::LiveThreads(), SubfolderReader::kMaxThreads);
  ReleaseAll();
  std::set<std::string> done;
  while (done.size() < SubfolderReader::kMaxThreads + 1u) {
    const std::vector<std::string> paths = TakeWhenWoken();
    ASSERT_NE(paths, std::vector<std::string>{"(no wake-up)"});
    done.insert(paths.begin(), paths.end());
  }
  EXPECT_EQ(done.size(), SubfolderReader::kMaxThreads + 1u);
}

// The reader goes without waiting for a read stuck in the kernel; that read, when it ends at
// last, wakes nobody, and its thread ends on its own.
TEST_F(SubfolderReaderTest, GoingWithAStuckReadNeitherWaitsForItNorHearsFromIt) {
  Hold("/dead");
  reader->Start(ReadOf("/dead"));
  ASSERT_TRUE(WaitHeldReads(1));
  const auto start = std::chrono::steady_clock::now();
  reader.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(SubfolderReader::LiveThreads(), 1);
  ReleaseAll();
  for (int i = 0; i < 500 && SubfolderReader::LiveThreads() > 0; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(SubfolderReader::LiveThreads(), 0);
  const std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(wakes, 0);
}

}  // namespace
}  // namespace ledgerly
