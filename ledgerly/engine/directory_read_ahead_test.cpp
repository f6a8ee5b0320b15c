#include "directory_read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "fake_file_system.h"

namespace ledgerly {
namespace {

using std::chrono::milliseconds;

// A clock that moves only when a search says so.
class FakeClock final : public SearchClock {
 public:
  std::chrono::nanoseconds Now() const override { return std::chrono::nanoseconds(now_.load()); }
  void Advance(std::chrono::nanoseconds by) { now_ += by.count(); }

 private:
  std::atomic<std::chrono::nanoseconds::rep> now_{0};
};

// The fake file system behind gates: a search of a blocked directory waits inside until the
// test releases it. Each search takes `search_time` on the fake clock, and may throw once.
class BlockingFileSystem final : public FileSystem {
 public:
  BlockingFileSystem(FakeFileSystem& fake, FakeClock& clock) : fake_(fake), clock_(clock) {}

  std::chrono::nanoseconds search_time{};

  void Block(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    blocked_.insert(dir);
  }
  void Release(const std::string& dir) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      blocked_.erase(dir);
    }
    changed_.notify_all();
  }
  void ThrowOnce(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    throwing_.insert(dir);
  }
  // Waits until `held` searches wait at a gate and `ended` have ended; false after 10 s.
  bool WaitFor(std::size_t held, std::size_t ended = 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return held_ >= held && ended_ >= ended; });
  }
  std::size_t held() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
  }
  // The most searches in flight at once, on every thread, and on other threads than the
  // one that made this file system (the walk's).
  std::size_t most_in_flight() {
    std::lock_guard<std::mutex> lock(mutex_);
    return most_in_flight_;
  }
  std::size_t most_in_flight_on_workers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return most_on_workers_;
  }
  // The threads that searched `dir`, in order.
  std::vector<std::thread::id> searched_on(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    return searched_on_[dir];
  }
  std::function<void(const std::string& dir)> after_search;

  SearchResult SearchDirectory(const std::string& dir_path, bool with_lengths,
                               DirectoryEntries* entries) override {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      searched_on_[dir_path].push_back(std::this_thread::get_id());
      most_in_flight_ = std::max(most_in_flight_, ++in_flight_);
      if (std::this_thread::get_id() != walk_) {
        most_on_workers_ = std::max(most_on_workers_, ++on_workers_);
      }
      if (blocked_.count(dir_path) != 0) {
        ++held_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return blocked_.count(dir_path) == 0; });
        --held_;
      }
    }
    clock_.Advance(search_time);
    const bool throws = [&] {
      std::lock_guard<std::mutex> lock(mutex_);
      return throwing_.erase(dir_path) != 0;
    }();
    const SearchResult result = throws ? SearchResult::kListed
                                       : fake_.SearchDirectory(dir_path, with_lengths, entries);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --in_flight_;
      if (std::this_thread::get_id() != walk_) --on_workers_;
      ++ended_;
    }
    changed_.notify_all();
    if (throws) throw std::bad_alloc();
    if (after_search) after_search(dir_path);
    return result;
  }

 private:
  FakeFileSystem& fake_;
  FakeClock& clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> blocked_;
  std::set<std::string> throwing_;
  std::map<std::string, std::vector<std::thread::id>> searched_on_;
  std::size_t in_flight_ = 0;
  std::size_t most_in_flight_ = 0;
  const std::thread::id walk_ = std::this_thread::get_id();
  std::size_t on_workers_ = 0;
  std::size_t most_on_workers_ = 0;
  std::size_t held_ = 0;
  std::size_t ended_ = 0;
};

class DirectoryReadAheadTest : public ::testing::Test {
 protected:
  DirectoryReadAheadTest() {
    for (int i = 0; i < 40; ++i) fake.AddFile(Dir(i) + "f", 1);
  }

  static std::string Rel(int i) { return std::string("d").append(std::to_string(i)).append("/"); }
  static std::string Dir(int i) { return "/r/" + Rel(i); }

  std::unique_ptr<DirectoryReadAhead> Make(unsigned workers, unsigned processors, bool from_start,
                                           std::stop_token stop = {}) {
    return std::make_unique<DirectoryReadAhead>(
        fs, "/r/", false, ReadAheadPolicy(workers, processors, from_start), stop, clock);
  }

  // The names the walk was given for `rel`, or "-" when the read gave false.
  // The names Read gives, each followed by a blank, or "-" when it gives false; the tickets
  // of the subdirectories to `child_tickets` when given.
  static std::string ReadNames(DirectoryReadAhead& read_ahead, std::uint64_t ticket,
                               const std::string& rel,
                               std::vector<std::uint64_t>* child_tickets = nullptr) {
    std::string names;
    const bool read = read_ahead.Read(
        ticket, rel,
        [&](const DirectoryEntries& part) {
          for (std::size_t i = 0; i < part.Count(); ++i) {
            names.append(part.At(i).name).push_back(' ');
          }
        },
        child_tickets);
    return read ? names : "-";
  }

  FakeFileSystem fake;
  FakeClock clock;
  BlockingFileSystem fs{fake, clock};
  const std::thread::id walk_thread = std::this_thread::get_id();
};

// Nothing is asked ahead until the searches' costs call for it: small quick folders stay with
// the walk on any number of processors; searches that wait bring workers, which take what is
// asked on threads of their own.
TEST_F(DirectoryReadAheadTest, WorkersComeOnlyOnceSearchesWait) {
  for (const bool slow : {false, true}) {
    fs.search_time = slow ? milliseconds(2) : std::chrono::microseconds(10);
    const auto read_ahead = Make(4, 2, false);
    EXPECT_FALSE(read_ahead->HasRoom());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ReadNames(*read_ahead, 0, Rel(i)), ". .. f ");
    EXPECT_EQ(read_ahead->HasRoom(), slow);
    if (!slow) {
      EXPECT_EQ(read_ahead->Ask(Rel(8)), 0u);
      continue;
    }
    fs.Block(Dir(8));
    const std::uint64_t ticket = read_ahead->Ask(Rel(8));
    ASSERT_NE(ticket, 0u);
    ASSERT_TRUE(fs.WaitFor(1));
    fs.Release(Dir(8));
    EXPECT_EQ(ReadNames(*read_ahead, ticket, Rel(8)), ". .. f ");
    ASSERT_EQ(fs.searched_on(Dir(8)).size(), 1u);
    EXPECT_NE(fs.searched_on(Dir(8)).front(), walk_thread);
  }
}

// No more searches in flight on workers than the policy allows, nor more directories asked than the bound;
// what was asked is read in the walk's order whoever searched it.
TEST_F(DirectoryReadAheadTest, SearchesInFlightAndRequestsKeepToTheirBounds) {
  const auto read_ahead = Make(3, 2, true);
  std::vector<std::uint64_t> tickets(10);
  for (int i = 9; i >= 0; --i) {
    fs.Block(Dir(i));
    tickets[i] = read_ahead->Ask(Rel(i));
    ASSERT_NE(tickets[i], 0u);
  }
  ASSERT_TRUE(fs.WaitFor(3));
  for (int i = 0; i < 10; ++i) fs.Release(Dir(i));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ReadNames(*read_ahead, tickets[i], Rel(i)), ". .. f ");
  // Three workers, and the walk's own search beside them.
  EXPECT_EQ(fs.most_in_flight_on_workers(), 3u);
  EXPECT_LE(fs.most_in_flight(), 4u);

  std::size_t asked = 0;
  while (read_ahead->HasRoom()) {
    ASSERT_NE(read_ahead->Ask("missing" + std::to_string(asked) + "/"), 0u);
    ++asked;
  }
  EXPECT_EQ(asked, kMaxOutstanding);
  EXPECT_EQ(read_ahead->Ask("one more/"), 0u);
}

// While a worker searches the directory the walk needs, the walk searches those it needs after
// it instead of waiting: here the worker's search goes on only once the walk has searched both.
TEST_F(DirectoryReadAheadTest, WalkSearchesTheNextDirectoriesWhileAWorkerHoldsItsOwn) {
  const auto read_ahead = Make(1, 2, true);
  fs.Block(Dir(0));
  int searched_by_walk = 0;
  fs.after_search = [&](const std::string& dir) {
    if (std::this_thread::get_id() == walk_thread && dir != Dir(0) && ++searched_by_walk == 2) {
      fs.Release(Dir(0));
    }
  };
  const std::uint64_t now = read_ahead->Ask(Rel(0));
  ASSERT_TRUE(fs.WaitFor(1));
  // Asked while the one worker is in its search of d0, the soonest last.
  const std::uint64_t later = read_ahead->Ask(Rel(2));
  const std::uint64_t next = read_ahead->Ask(Rel(1));
  EXPECT_EQ(ReadNames(*read_ahead, now, Rel(0)), ". .. f ");
  EXPECT_EQ(searched_by_walk, 2);
  EXPECT_EQ(fs.searched_on(Dir(1)), std::vector<std::thread::id>{walk_thread});
  EXPECT_EQ(fs.searched_on(Dir(2)), std::vector<std::thread::id>{walk_thread});
  EXPECT_EQ(ReadNames(*read_ahead, next, Rel(1)), ". .. f ");
  EXPECT_EQ(ReadNames(*read_ahead, later, Rel(2)), ". .. f ");
}

// Where searches wait, a worker that has searched a directory asks for its subdirectories at
// once and searches them in the walk's order, the last entry first as the walk takes them (not
// the one asked last); the walk gets their tickets with the directory's entries and finds them
// read, each once, on the worker.
TEST_F(DirectoryReadAheadTest, AWorkerAsksForTheSubdirectoriesOfWhatItSearched) {
  const std::vector<std::string> subs = {"a", "b", "c"};
  for (const std::string& sub : subs) fake.AddFile(Dir(0) + sub + "/f", 1);
  std::mutex mutex;
  std::vector<std::string> searched;
  fs.after_search = [&](const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex);
    searched.push_back(dir);
  };
  const auto read_ahead = Make(1, 2, true);
  const std::uint64_t ticket = read_ahead->Ask(Rel(0));
  ASSERT_TRUE(fs.WaitFor(0, 4));

  std::vector<std::uint64_t> children = {7};
  ASSERT_EQ(ReadNames(*read_ahead, ticket, Rel(0), &children), ". .. f a b c ");
  ASSERT_EQ(children.size(), subs.size());
  for (std::size_t k = 0; k < subs.size(); ++k) {
    EXPECT_NE(children[k], 0u) << k;
    EXPECT_EQ(ReadNames(*read_ahead, children[k], Rel(0) + subs[k] + "/"), ". .. f ") << k;
    const std::vector<std::thread::id> threads = fs.searched_on(Dir(0) + subs[k] + "/");
    ASSERT_EQ(threads.size(), 1u) << k;
    EXPECT_NE(threads[0], walk_thread) << k;
  }
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(searched, (std::vector<std::string>{Dir(0), Dir(0) + "c/", Dir(0) + "b/", Dir(0) + "a/"}));
}

// Where searches do not wait (here big quick folders, which get one worker), nothing is asked
// but what the walk asks: a directory a worker read ahead comes without tickets for its
// subdirectories, and they are not searched.
TEST_F(DirectoryReadAheadTest, NoSubdirectoryIsAskedWhereSearchesDoNotWait) {
  fake.AddFile(Dir(0) + "a/f", 1);
  for (int i = 1; i <= 8; ++i) {
    for (std::size_t e = 0; e < kBigFolderEntries; ++e) fake.AddFile(Dir(i) + std::to_string(e), 1);
  }
  fs.search_time = std::chrono::microseconds(400);
  const auto read_ahead = Make(1, 2, false);
  for (int i = 1; i <= 8; ++i) ReadNames(*read_ahead, 0, Rel(i));
  ASSERT_TRUE(read_ahead->HasRoom());
  const std::uint64_t ticket = read_ahead->Ask(Rel(0));
  ASSERT_NE(ticket, 0u);
  ASSERT_TRUE(fs.WaitFor(0, 9));

  std::vector<std::uint64_t> children = {7};
  ASSERT_EQ(ReadNames(*read_ahead, ticket, Rel(0), &children), ". .. f a ");
  EXPECT_TRUE(children.empty());
  ASSERT_EQ(fs.searched_on(Dir(0)).size(), 1u);
  EXPECT_NE(fs.searched_on(Dir(0)).front(), walk_thread);
  EXPECT_TRUE(fs.searched_on(Dir(0) + "a/").empty());
}

// A worker whose search finds the system out of open files or memory (or throws) hands the
// directory back: the walk searches it itself and lists it.
TEST_F(DirectoryReadAheadTest, AWorkersFailedSearchGoesBackToTheWalk) {
  const auto read_ahead = Make(1, 2, true);
  fake.RunOutOnSearch(Dir(0), 1);
  fs.ThrowOnce(Dir(1));
  const std::uint64_t second = read_ahead->Ask(Rel(1));
  ASSERT_TRUE(fs.WaitFor(0, 1));
  const std::uint64_t first = read_ahead->Ask(Rel(0));
  ASSERT_TRUE(fs.WaitFor(0, 2));
  EXPECT_EQ(ReadNames(*read_ahead, first, Rel(0)), ". .. f ");
  EXPECT_EQ(ReadNames(*read_ahead, second, Rel(1)), ". .. f ");
  for (const int i : {0, 1}) {
    const std::vector<std::thread::id> threads = fs.searched_on(Dir(i));
    ASSERT_EQ(threads.size(), 2u) << i;
    EXPECT_NE(threads[0], walk_thread) << i;
    EXPECT_EQ(threads[1], walk_thread) << i;
  }
}

// A stop wakes the walk waiting for a worker's search, which is still in the kernel: Read gives
// nothing, nothing new is asked, and the read-ahead goes once that search returns.
TEST_F(DirectoryReadAheadTest, StopWakesTheWalkAndDestroyingWaitsForSearchesInFlight) {
  std::stop_source stop;
  auto read_ahead = Make(2, 2, true, stop.get_token());
  fs.Block(Dir(0));
  const std::uint64_t ticket = read_ahead->Ask(Rel(0));
  ASSERT_TRUE(fs.WaitFor(1));
  std::thread stopper([&] { stop.request_stop(); });
  EXPECT_EQ(ReadNames(*read_ahead, ticket, Rel(0)), "-");
  stopper.join();
  EXPECT_EQ(fs.held(), 1u);
  EXPECT_FALSE(read_ahead->HasRoom());
  EXPECT_EQ(read_ahead->Ask(Rel(1)), 0u);
  EXPECT_EQ(ReadNames(*read_ahead, 0, Rel(1)), "-");

  // Destroyed while a worker is still in its search: it waits for it.
  std::atomic<bool> destroyed{false};
  std::thread destroyer([&] {
    read_ahead.reset();
    destroyed = true;
  });
  fs.Release(Dir(0));
  destroyer.join();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(fs.searched_on(Dir(1)).size(), 0u);
}

}  // namespace
}  // namespace ledgerly
