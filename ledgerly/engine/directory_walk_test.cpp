#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "fake_file_system.h"
#include "fake_listing_window.h"
#include "listing.h"
#include "read_ahead_cases.h"
#include "wtf8.h"

namespace ledgerly {
namespace {

using Lines = std::vector<std::u16string>;

// Every walk is the same whether directories are read ahead or not.
class DirectoryWalkTest : public ::testing::TestWithParam<testing::ReadAheadCase> {
 protected:
  DirectoryWalkTest() {
    options.extensions = true;
    GetParam().ApplyTo(options);
  }

  // The example tree: the root gives ".", "..", "A", "B", "x.txt"; A holds a1, B holds b1.
  void BuildExample() {
    fs.AddDirectory("/r/A");
    fs.AddDirectory("/r/B");
    fs.AddFile("/r/x.txt", 10);
    fs.AddFile("/r/A/a1", 11);
    fs.AddFile("/r/B/b1", 12);
  }

  // Every line of the listing, all batches together, without their CR LF.
  Lines ListedLines() {
    Lines lines;
    std::u16string text = window.text();
    while (listing.colPending) {
      listing.ClickInfo();
      text += window.text();
    }
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos;
         start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text does not end in CR LF";
    return lines;
  }

  Lines Refresh() {
    listing.RefreshListing(path, options);
    return ListedLines();
  }

  void ExpectSoundSearches() { EXPECT_FALSE(fs.AnyDirectorySearchedTwice()); }

  // The searches in order when the walk reads each directory itself; read ahead, the same set.
  std::vector<std::string> Searches() const {
    std::vector<std::string> searches = fs.searches();
    if (!GetParam().Sequential()) std::sort(searches.begin(), searches.end());
    return searches;
  }
  std::vector<std::string> Expected(std::vector<std::string> searches) const {
    if (!GetParam().Sequential()) std::sort(searches.begin(), searches.end());
    return searches;
  }

  FakeFileSystem fs;
  FakeListingWindow window;
  ListingOptions options;
  std::string path = "/r";
  Listing listing{fs, window};
};

INSTANTIATE_TEST_SUITE_P(ReadAhead, DirectoryWalkTest, ::testing::ValuesIn(testing::kReadAheadCases),
                         testing::ReadAheadCaseName());

TEST_P(DirectoryWalkTest, ExampleTreeIsListedDepthFirstLastMetFirst) {
  BuildExample();
  options[Option::kSubDirs] = true;
  EXPECT_EQ(Refresh(), (Lines{u"x.txt", u"B/", u"B/b1", u"A/", u"A/a1"}));
  EXPECT_EQ(Searches(), Expected((std::vector<std::string>{"/r/", "/r/B/", "/r/A/"})));
  ExpectSoundSearches();
  EXPECT_EQ(listing.last_timings().lines, 5u);
}

TEST_P(DirectoryWalkTest, WithoutSubDirsOnlyTheDirectorysOwnFiles) {
  BuildExample();
  EXPECT_EQ(Refresh(), (Lines{u"x.txt"}));
  EXPECT_EQ(Searches(), Expected((std::vector<std::string>{"/r/"})));
}

TEST_P(DirectoryWalkTest, EverySearchedDirectoryBelowTheRootGetsOneLineWhereItsDotComes) {
  fs.AddDirectory("/r/A");
  fs.AddDirectory("/r/A/deeper");
  fs.AddFile("/r/A/deeper/d1", 1);
  fs.AddFile("/r/.hidden", 1);
  // A file system that gives "." after the files puts the directory's line there.
  fs.AddFile("/r/A/z", 1);
  fs.SetSearchNames("/r/A", {"z", "..", ".", "deeper"});
  options[Option::kSubDirs] = true;
  EXPECT_EQ(Refresh(), (Lines{u".hidden", u"A/z", u"A/", u"A/deeper/", u"A/deeper/d1"}));
  ExpectSoundSearches();
}

TEST_P(DirectoryWalkTest, RootPathGetsOneSeparator) {
  const struct {
    std::string last_path;
    std::string searched;
  } cases[] = {{"/r", "/r/"}, {"/r/", "/r/"}, {"/", "/"}, {"", "/"}};
  for (const auto& c : cases) {
    FakeFileSystem file_system;
    FakeListingWindow view;
    Listing own{file_system, view};
    file_system.AddFile("/r/f", 1);
    own.RefreshListing(c.last_path, options);
    ASSERT_FALSE(file_system.searches().empty());
    EXPECT_EQ(file_system.searches().front(), c.searched) << c.last_path;
  }
}

TEST_P(DirectoryWalkTest, EmptyOrUnsearchableRootGivesAnEmptyListing) {
  fs.AddDirectory("/r");
  fs.AddDirectory("/locked");
  fs.FailSearch("/locked");
  for (const std::string dir : {"/r", "/locked", "/missing"}) {
    path = dir;
    listing.RefreshListing(path, options);
    EXPECT_EQ(window.text(), u"") << path;
    EXPECT_EQ(window.caption(), u"") << path;
    EXPECT_EQ(listing.colPending, nullptr) << path;
    EXPECT_FALSE(window.busy());
  }
}

TEST_P(DirectoryWalkTest, UnsearchableSubdirectoryGivesNoLinesAndTheWalkGoesOn) {
  BuildExample();
  fs.FailSearch("/r/B");
  options[Option::kSubDirs] = true;
  EXPECT_EQ(Refresh(), (Lines{u"x.txt", u"A/", u"A/a1"}));
  ExpectSoundSearches();
}

TEST_P(DirectoryWalkTest, EntryWithUnreadableAttributesCountsAsADirectory) {
  BuildExample();
  fs.FailAttributes("/r/x.txt");  // a file: searched with Sub Dirs, its search fails
  fs.FailAttributes("/r/A");      // a directory: searched as usual
  EXPECT_EQ(Refresh(), Lines{});
  EXPECT_EQ(Searches(), Expected((std::vector<std::string>{"/r/"})));

  options[Option::kSubDirs] = true;
  EXPECT_EQ(Refresh(), (Lines{u"B/", u"B/b1", u"A/", u"A/a1"}));
  EXPECT_EQ(Searches(), Expected((std::vector<std::string>{"/r/", "/r/", "/r/x.txt/", "/r/B/", "/r/A/"})));
}

TEST_P(DirectoryWalkTest, SearchFailingMidwayEndsThatDirectoryOnly) {
  BuildExample();
  fs.AddFile("/r/A/a2", 1);
  fs.FailSearchAfter("/r/A", 3);  // gives ".", "..", "a1", then fails
  // An empty name from a faulty search must not send the walk back into the same directory.
  fs.SetSearchNames("/r", {".", "..", "A", "", "B", "x.txt"});
  options[Option::kSubDirs] = true;
  EXPECT_EQ(Refresh(), (Lines{u"x.txt", u"B/", u"B/b1", u"A/", u"A/a1"}));
  EXPECT_EQ(Searches(), Expected((std::vector<std::string>{"/r/", "/r/B/", "/r/A/"})));
  ExpectSoundSearches();
}

TEST_P(DirectoryWalkTest, SizesOnFilesOnlyAndLeftOutWhenUnreadable) {
  BuildExample();
  fs.AddFile("/r/A/big.iso", 3221225472);
  fs.AddFile("/r/A/locked", 5);
  fs.FailFileLength("/r/A/locked");
  fs.AddFile("/r/A/gone", 7);
  fs.VanishAfterAttributes("/r/A/gone");
  options[Option::kSubDirs] = true;
  options[Option::kFileSize] = true;
  EXPECT_EQ(Refresh(), (Lines{u"x.txt - 10", u"B/", u"B/b1 - 12", u"A/", u"A/a1 - 11",
                              u"A/big.iso - 3,221,225,472", u"A/locked", u"A/gone"}));
}

TEST_P(DirectoryWalkTest, ExtensionsHiddenKeepTheRealPathForSizes) {
  fs.AddFile("/r/photo.jpeg", 52311);
  options[Option::kExtension] = false;
  options[Option::kFileSize] = true;
  EXPECT_EQ(Refresh(), (Lines{u"photo - 52,311"}));
  EXPECT_EQ(fs.length_queries(), std::vector<std::string>{"/r/photo.jpeg"});
}

TEST_P(DirectoryWalkTest, OddNamesShowSafelyAndAreStillSearched) {
  fs.AddDirectory("/r/bad\xFF");
  fs.AddFile("/r/bad\xFF/two\nlines.txt", 1);
  fs.AddFile("/r/caf\xC3\xA9", 1);
  options[Option::kSubDirs] = true;
  EXPECT_EQ(Refresh(), (Lines{u"caf\u00E9", u"bad\uFFFD/", u"bad\uFFFD/two?lines.txt"}));
  EXPECT_EQ(fs.searches().back(), "/r/bad\xFF/");
}

TEST_P(DirectoryWalkTest, WindowShowsWorkWhileTheWalkRuns) {
  BuildExample();
  listing.sInfoAction = kNextAction;
  std::atomic<int> checked = 0;
  fs.on_start_search = [&](const std::string&) {
    EXPECT_TRUE(window.busy());
    EXPECT_EQ(window.caption(), kWorkingCaption);
    EXPECT_EQ(window.text(), u"");
    EXPECT_EQ(listing.sInfoAction, u"");
    ++checked;
  };
  options[Option::kSubDirs] = true;
  listing.RefreshListing(path, options);
  EXPECT_EQ(checked, 3);

  const std::vector<std::string> start(window.events().begin(), window.events().begin() + 5);
  EXPECT_EQ(start, (std::vector<std::string>{"busy", "text", "caption", "repaint", "status"}));
  EXPECT_EQ(window.captions_at_repaint(), std::vector<std::u16string>{kWorkingCaption});
  EXPECT_EQ(window.busy_history(), (std::vector<bool>{true, false}));
  EXPECT_EQ(window.caption(), u"");
  EXPECT_EQ(listing.sInfoAction, u"");
}

TEST_P(DirectoryWalkTest, StatusSaysWhetherScanSubdirectoriesWouldListMore) {
  // Subfolders left out, none there, and all of them searched; only the first says so.
  const struct {
    bool with_subfolders;
    bool sub_dirs;
    bool unlisted;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    FakeFileSystem fresh;
    fresh.AddDirectory("/q");
    if (c.with_subfolders) fresh.AddDirectory("/q/empty");
    FakeListingWindow fresh_window;
    Listing fresh_listing(fresh, fresh_window);
    options.sub_dirs = c.sub_dirs;
    fresh_listing.RefreshListing("/q", options);
    // At the start the old listing is gone and nothing is listed yet; at the end the listing
    // is known.
    ASSERT_EQ(fresh_window.statuses().size(), 2u);
    EXPECT_FALSE(fresh_window.statuses().front().listed);
    const ListingStatus status = fresh_window.status();
    EXPECT_TRUE(status.listed);
    EXPECT_EQ(status.unlisted_subfolders, c.unlisted) << c.with_subfolders << c.sub_dirs;
    EXPECT_EQ(status.line_count, c.sub_dirs && c.with_subfolders ? 1u : 0u);
  }
}

TEST_P(DirectoryWalkTest, WalkThatThrowsStillEndsTheListingAndShowsWhatItGathered) {
  BuildExample();
  // Read ahead or not, the walk itself runs out of memory at A.
  fs.on_start_search = [](const std::string& dir) {
    if (dir == "/r/A/") throw std::bad_alloc();
  };
  options[Option::kSubDirs] = true;
  options[Option::kSort] = true;
  listing.RefreshListing(path, options);
  EXPECT_FALSE(window.busy());
  EXPECT_EQ(window.text(), u"B/\r\nB/b1\r\nx.txt\r\n");
  EXPECT_EQ(window.caption(), u"");
}

TEST_P(DirectoryWalkTest, StopEndsTheWalkWithTheLinesMadeUntilThen) {
  for (int d = 0; d < 20; ++d) {
    const std::string dir = "/r/D" + std::to_string(d);
    fs.AddDirectory(dir);
    fs.AddFile(dir + "/f", 1);
  }
  fs.AddFile("/r/x", 1);
  options[Option::kSubDirs] = true;
  const EntryList whole = GatherListing(fs, path, options).lines;
  ASSERT_EQ(whole.Count(), 41u);

  std::stop_source stop;
  ListingProgress progress;
  std::atomic<int> searches{0};
  std::string folder_at_stop;
  fs.on_start_search = [&](const std::string& dir) {
    if (++searches != 5) return;
    stop.request_stop();
    if (GetParam().Sequential()) {
      // The progress names the folder being searched, relative to the listed one.
      folder_at_stop = progress.Read().folder;
      EXPECT_EQ("/r/" + folder_at_stop, dir);
    }
  };
  const GatheredListing stopped = GatherListing(fs, path, options, {stop.get_token(), &progress});
  EXPECT_TRUE(stopped.stopped);
  ASSERT_LT(stopped.lines.Count(), whole.Count());
  EXPECT_GT(stopped.lines.Count(), 0u);
  EXPECT_EQ(progress.Read().lines, stopped.lines.Count());
  // Read ahead or not, the walk keeps its order, so what it made is the start of the whole.
  for (std::size_t i = 1; i <= stopped.lines.Count(); ++i) {
    EXPECT_TRUE(stopped.lines.Item(i) == whole.Item(i)) << "line " << i;
  }
  if (GetParam().Sequential()) {
    // Nothing of the directory whose search saw the stop, and no search after it.
    EXPECT_EQ(searches.load(), 5);
    EXPECT_EQ(stopped.lines.Count(), 1u + 3 * 2);
  }

  // A stop asked for before the start lists nothing; without one, nothing says stopped.
  fs.on_start_search = nullptr;
  EXPECT_EQ(GatherListing(fs, path, options, {stop.get_token()}).lines.Count(), 0u);
  EXPECT_FALSE(GatherListing(fs, path, options).stopped);
}

TEST_P(DirectoryWalkTest, SortOutputOrdersTheWholeListingNaturally) {
  for (const char* name : {"a10", "c1", "a2"}) fs.AddFile(std::string("/r/") + name, 1);
  fs.AddDirectory("/r/B");
  fs.AddFile("/r/B/b1", 1);
  options[Option::kSubDirs] = true;
  options[Option::kSort] = true;
  EXPECT_EQ(Refresh(), (Lines{u"a2", u"a10", u"B/", u"B/b1", u"c1"}));
  options[Option::kSort] = false;
  EXPECT_EQ(Refresh(), (Lines{u"a10", u"c1", u"a2", u"B/", u"B/b1"}));
}

TEST_P(DirectoryWalkTest, RelistingDropsThePendingLinesOfThePreviousListing) {
  // Enough long names for several batches.
  const std::string long_part(200, 'n');
  for (int i = 0; i < 600; ++i) fs.AddFile("/r/" + long_part + std::to_string(i) + ".txt", 1);
  listing.RefreshListing(path, options);
  ASSERT_NE(listing.colPending, nullptr);
  EXPECT_EQ(listing.sInfoAction, kNextAction);

  options[Option::kExtension] = false;
  const Lines lines = Refresh();
  ASSERT_EQ(lines.size(), 600u);
  for (const auto& line : lines) EXPECT_FALSE(line.ends_with(u".txt"));
  EXPECT_EQ(std::set<std::u16string>(lines.begin(), lines.end()).size(), 600u);
}

}  // namespace
}  // namespace ledgerly

namespace ledgerly {
namespace {

// The fake seen as a Windows file system: '\' between components, names carried as WTF-8.
class BackslashFileSystem final : public FileSystem {
 public:
  explicit BackslashFileSystem(FakeFileSystem& fake) : fake_(fake) {}

  bool SearchDirectory(const std::string& dir_path, bool with_lengths,
                       DirectoryEntries* entries) override {
    return fake_.SearchDirectory(Slashed(dir_path), with_lengths, entries);
  }
  char Separator() const override { return '\\'; }
  char16_t* WriteDisplayText(char16_t* out, std::string_view path) const override {
    return WriteWtf8DisplayText(out, path);
  }

 private:
  static std::string Slashed(std::string path) {
    for (char& c : path) c = c == '\\' ? '/' : c;
    return path;
  }

  FakeFileSystem& fake_;
};

TEST(DirectoryWalkSeparatorTest, PathsAndLinesUseTheFileSystemsOwnSeparatorAndNames) {
  FakeFileSystem fake;
  fake.AddDirectory("/A");
  fake.AddDirectory("/B");
  fake.AddFile("/x.txt", 1234);
  fake.AddFile("/A/a1", 11);
  fake.AddFile("/B/odd\xED\xA0\x80.txt", 12);  // an unpaired surrogate, as WTF-8
  BackslashFileSystem fs(fake);
  FakeListingWindow window;
  ListingOptions options;
  options.sub_dirs = true;
  options.file_sizes = true;
  options.read_ahead_threads = 0;  // the searches in the walk's own order
  Listing listing(fs, window);

  // An empty path lists the top directory, the separator alone.
  listing.RefreshListing("", options);
  EXPECT_EQ(window.text(),
            u"x - 1,234\r\nB\\\r\nB\\odd\uFFFD - 12\r\nA\\\r\nA\\a1 - 11\r\n");
  EXPECT_EQ(fake.searches(), (std::vector<std::string>{"/", "/B/", "/A/"}));
  EXPECT_EQ(fake.length_queries(),
            (std::vector<std::string>{"/x.txt", "/B/odd\xED\xA0\x80.txt", "/A/a1"}));
}

}  // namespace
}  // namespace ledgerly

namespace ledgerly {
namespace {

// How many threads search depends on the processors and on whether searches wait: on one
// processor a quick file system is searched on the walk's own thread alone, on two by the walk
// and at most one worker beside it; searches that wait, as on a network share, go to many
// workers either way.
TEST(DirectoryReadAheadTest, ThreadsThatSearchFollowTheProcessorsAndTheWaits) {
  struct Case {
    unsigned processors;
    bool slow;
    std::size_t min_threads;
    std::size_t max_threads;
  };
  for (const Case& c : {Case{1, false, 1, 1}, Case{2, false, 1, 2}, Case{1, true, 3, 5},
                        Case{2, true, 3, 5}}) {
    FakeFileSystem fs;
    for (int i = 0; i < 20; ++i) fs.AddFile("/r/d" + std::to_string(i) + "/f", 1);
    std::mutex seen_mutex;
    std::set<std::thread::id> searching_threads;
    fs.on_start_search = [&](const std::string&) {
      {
        const std::lock_guard<std::mutex> lock(seen_mutex);
        searching_threads.insert(std::this_thread::get_id());
      }
      if (c.slow) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    FakeListingWindow window;
    ListingOptions options;
    options.sub_dirs = true;
    options.read_ahead_threads = 4;
    options.processors = c.processors;
    Listing listing(fs, window);
    listing.RefreshListing("/r", options);
    const std::string label = std::to_string(c.processors) + (c.slow ? " slow" : " quick");
    EXPECT_EQ(listing.last_timings().lines, 40u) << label;
    EXPECT_FALSE(fs.AnyDirectorySearchedTwice()) << label;
    EXPECT_GE(searching_threads.size(), c.min_threads) << label;
    EXPECT_LE(searching_threads.size(), c.max_threads) << label;
  }
}

// Beside a worker, the walk does not sit idle while the worker searches the directory it needs
// next: it searches the ones after it. Here the worker's first search goes on only once the walk
// has searched two more directories meanwhile.
TEST(DirectoryReadAheadTest, WalkSearchesTheNextDirectoriesWhileTheWorkerSearchesItsOwn) {
  FakeFileSystem fs;
  for (int i = 0; i < 10; ++i) fs.AddFile("/r/d" + std::to_string(i) + "/f", 1);
  const std::thread::id walk_thread = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable changed;
  bool worker_started = false;
  int walk_searches_while_worker_holds = -1;  // counting once the worker holds its search
  bool released_by_walk = false;
  int walk_searches = 0;
  const auto wait_for = [&](std::unique_lock<std::mutex>& lock, auto done) {
    return changed.wait_for(lock, std::chrono::seconds(10), done);
  };
  fs.on_start_search = [&](const std::string&) {
    std::unique_lock<std::mutex> lock(mutex);
    if (std::this_thread::get_id() == walk_thread) {
      ++walk_searches;
      if (walk_searches_while_worker_holds >= 0 && ++walk_searches_while_worker_holds >= 2) {
        released_by_walk = true;
        changed.notify_all();
      }
      // The walk's first search below the root waits for a worker to take part.
      if (walk_searches == 2) wait_for(lock, [&] { return worker_started; });
    } else if (!worker_started) {
      worker_started = true;
      walk_searches_while_worker_holds = 0;
      changed.notify_all();
      wait_for(lock, [&] { return released_by_walk; });
    }
  };
  FakeListingWindow window;
  ListingOptions options;
  options.sub_dirs = true;
  options.processors = 2;
  Listing listing(fs, window);
  listing.RefreshListing("/r", options);
  EXPECT_EQ(listing.last_timings().lines, 20u);
  EXPECT_FALSE(fs.AnyDirectorySearchedTwice());
  EXPECT_TRUE(worker_started);
  EXPECT_TRUE(released_by_walk);
}

}  // namespace
}  // namespace ledgerly
