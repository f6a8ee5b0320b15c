#include "posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_listing_window.h"
#include "listing.h"
#include "read_ahead_cases.h"
#include "search_in_parts_check.h"
#include "search_hook_file_system.h"
#include "utf8_output.h"

namespace ledgerly {
namespace {

namespace fs = std::filesystem;

// A fresh directory under the temporary folder, removed with all it holds at the end.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ledgerly-posix-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern + "/";
  }
  void TearDown() override { fs::remove_all(root_); }

  void MakeFile(const std::string& rel, const std::string& content = "") {
    int fd = open((root_ + rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << rel;
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
  }
  void MakeDir(const std::string& rel) { ASSERT_EQ(mkdir((root_ + rel).c_str(), 0755), 0) << rel; }
  void MakeLink(const std::string& target, const std::string& rel) {
    ASSERT_EQ(symlink(target.c_str(), (root_ + rel).c_str()), 0) << rel;
  }

  struct Found {
    std::optional<std::uint32_t> attributes;
    std::optional<std::int64_t> length;
  };

  // Every entry of a whole search of `dir` by name; each name must come once.
  std::map<std::string, Found> Search(const std::string& dir, bool with_lengths = false) {
    return SearchWith(file_system_, dir, with_lengths);
  }
  static std::map<std::string, Found> SearchWith(FileSystem& file_system, const std::string& dir,
                                                 bool with_lengths) {
    std::map<std::string, Found> found;
    DirectoryEntries entries;
    entries.Add("stale", 0u, std::nullopt);
    if (file_system.SearchDirectory(dir, with_lengths, &entries) != SearchResult::kListed) {
      EXPECT_TRUE(entries.Empty()) << dir;
      return found;
    }
    for (std::size_t i = 0; i < entries.Count(); ++i) {
      const DirectoryEntry entry = entries.At(i);
      EXPECT_EQ(found.count(std::string(entry.name)), 0u) << "given twice: " << entry.name;
      found[std::string(entry.name)] = {entry.attributes, entry.length};
    }
    return found;
  }

  std::string root_;
  PosixFileSystem file_system_;
};

constexpr std::optional<std::uint32_t> kDir = kDirectoryAttribute;
constexpr std::optional<std::uint32_t> kFile = 0u;

TEST_F(PosixFileSystemTest, SearchGivesEveryNameOnceWithDotsAndTheirKinds) {
  MakeDir("sub");
  MakeDir(".hidden dir");
  MakeFile(".profile", "x");
  for (int i = 0; i < 500; ++i) MakeFile("file " + std::to_string(i) + ".txt");

  const auto found = Search(root_);
  EXPECT_EQ(found.size(), 505u);
  EXPECT_EQ(found.at(".").attributes, kDir);
  EXPECT_EQ(found.at("..").attributes, kDir);
  EXPECT_EQ(found.at("sub").attributes, kDir);
  EXPECT_EQ(found.at(".hidden dir").attributes, kDir);
  EXPECT_EQ(found.at(".profile").attributes, kFile);
  EXPECT_EQ(found.at("file 499.txt").attributes, kFile);
  // Lengths only when asked for.
  EXPECT_EQ(found.at(".profile").length, std::nullopt);

  // A directory that holds nothing still gives "." and "..".
  EXPECT_EQ(Search(root_ + "sub/").size(), 2u);
}

TEST_F(PosixFileSystemTest, DirectoriesThatCannotBeSearchedGiveNoEntry) {
  MakeFile("plain", "abc");
  for (const std::string& dir : {root_ + "missing/", root_ + "plain/", root_ + "plain/deeper/"}) {
    EXPECT_TRUE(Search(dir).empty()) << dir;
  }
}

TEST_F(PosixFileSystemTest, SymbolicLinksAreFilesNeverSearchedAndLengthFollowsThem) {
  MakeDir("dir");
  MakeFile("dir/inner");
  MakeFile("data", "12345");
  MakeLink("data", "to file");
  MakeLink("dir", "to dir");
  MakeLink("nowhere", "dangling");
  MakeLink("loop", "loop");
  MakeLink("..", "up");

  const std::map<std::string, std::optional<std::int64_t>> lengths = {
      {"to file", 5},         {"to dir", std::nullopt}, {"dangling", std::nullopt},
      {"loop", std::nullopt}, {"up", std::nullopt},
  };
  const auto found = Search(root_, true);
  for (const auto& [link, length] : lengths) {
    EXPECT_EQ(found.at(link).attributes, kFile) << link;
    EXPECT_EQ(found.at(link).length, length) << link;
  }
  EXPECT_EQ(found.at("dir").length, std::nullopt);
  EXPECT_TRUE(Search(root_ + "to dir/").size() == 3u) << "a link given by path is followed";
}

TEST_F(PosixFileSystemTest, SubfoldersAreTheFoldersAFolderListShowsLinksIncluded) {
  MakeDir("sub");
  MakeDir(".hidden");
  MakeFile("file");
  MakeLink("sub", "to sub");
  MakeLink("file", "to file");
  MakeLink("nowhere", "dangling");
  std::vector<std::string> names{"stale"};
  ASSERT_TRUE(file_system_.ReadSubfolders(root_, &names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "sub", "to sub"}));
  EXPECT_FALSE(file_system_.ReadSubfolders(root_ + "missing/", &names));
  EXPECT_TRUE(names.empty());
}

TEST_F(PosixFileSystemTest, FileLengths) {
  MakeDir("sub");
  MakeFile("empty");
  MakeFile("sub/seven", "1234567");
  const std::string sparse = root_ + "sparse";
  {
    int fd = open(sparse.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 3LL << 30), 0);
    close(fd);
  }

  const auto top = Search(root_, true);
  EXPECT_EQ(top.at("empty").length, 0);
  EXPECT_EQ(top.at("sparse").length, 3221225472LL);
  EXPECT_EQ(top.at("sub").length, std::nullopt);
  EXPECT_EQ(Search(root_ + "sub/", true).at("seven").length, 7);
}

TEST_F(PosixFileSystemTest, NamesThatAreNotUtf8AreBytesThatCanBeSearched) {
  const std::string odd_dir = "caf\xe9 \xff\xfe";
  const std::string odd_file = "\x80\x01name.txt";
  MakeDir(odd_dir);
  MakeFile(odd_dir + "/" + odd_file, "xy");

  EXPECT_EQ(Search(root_).at(odd_dir).attributes, kDir);
  const auto inner = Search(root_ + odd_dir + "/", true);
  EXPECT_EQ(inner.at(odd_file).attributes, kFile);
  EXPECT_EQ(inner.at(odd_file).length, 2);
}

// A chain of directories whose full path is far longer than PATH_MAX, built and removed
// through descriptors since the system refuses such paths whole.
class LongChain {
 public:
  LongChain(const std::string& root, std::size_t min_length) : path_(root) {
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fds_.push_back(fd);
    const std::string component(200, 'd');
    while (path_.size() < min_length) {
      const std::string name = component + std::to_string(fds_.size());
      EXPECT_EQ(mkdirat(fds_.back(), name.c_str(), 0755), 0);
      fds_.push_back(openat(fds_.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      EXPECT_GE(fds_.back(), 0);
      names_.push_back(name);
      path_ += name + "/";
    }
    int file = openat(fds_.back(), "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_EQ(write(file, "four", 4), 4);
    close(file);
  }
  ~LongChain() {
    unlinkat(fds_.back(), "deep.txt", 0);
    for (std::size_t i = names_.size(); i-- > 0;) {
      close(fds_[i + 1]);
      unlinkat(fds_[i], names_[i].c_str(), AT_REMOVEDIR);
    }
    close(fds_[0]);
  }
  const std::string& path() const { return path_; }  // ends in '/'

 private:
  std::string path_;
  std::vector<int> fds_;
  std::vector<std::string> names_;
};

TEST_F(PosixFileSystemTest, PathsLongerThanPathMaxWork) {
  LongChain chain(root_, 2 * PATH_MAX);
  const std::string& deep = chain.path();
  ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
  // The parent of the deepest directory, searched as the walk would before queueing it.
  const std::string parent = deep.substr(0, deep.rfind('/', deep.size() - 2) + 1);
  ASSERT_GT(parent.size(), static_cast<std::size_t>(PATH_MAX));

  // By path, and during a walk from the root, where the path is opened below it in parts.
  for (const bool walking : {false, true}) {
    if (walking) file_system_.BeginWalk(root_);
    const auto found = Search(deep, true);
    EXPECT_EQ(found.size(), 3u) << walking;
    ASSERT_EQ(found.count("deep.txt"), 1u) << walking;
    EXPECT_EQ(found.at("deep.txt").attributes, kFile);
    EXPECT_EQ(found.at("deep.txt").length, 4);
    EXPECT_EQ(Search(parent).size(), 3u) << walking;
    if (walking) file_system_.EndWalk();
  }
}

// Descriptors the process holds right now.
std::set<int> OpenDescriptors() {
  std::set<int> fds;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    fds.insert(std::stoi(entry.path().filename().string()));
  }
  // Leaves out the one the listing itself used.
  std::erase_if(fds, [](int fd) { return fcntl(fd, F_GETFD) < 0; });
  return fds;
}

TEST_F(PosixFileSystemTest, NoDescriptorOutlivesItsSearchOrWalkAndAllCloseOnExec) {
  MakeDir("sub");
  MakeFile("sub/f", "1");
  LongChain chain(root_, PATH_MAX + 100);
  const std::set<int> before = OpenDescriptors();
  for (int i = 0; i < 50; ++i) {
    Search(root_, true);
    Search(root_ + "missing/");
    Search(chain.path(), true);
    file_system_.BeginWalk(root_);
    Search(root_ + "sub/");
    Search(chain.path());
    if (i % 2 == 0) file_system_.EndWalk();  // a new walk ends the one left open
  }
  file_system_.EndWalk();
  EXPECT_EQ(OpenDescriptors(), before);

  // A walk holds its root, and only that, closed on exec.
  file_system_.BeginWalk(root_);
  std::vector<int> opened;
  for (int fd : OpenDescriptors()) {
    if (before.count(fd) == 0) opened.push_back(fd);
  }
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(fcntl(opened[0], F_GETFD) & FD_CLOEXEC);
  file_system_.EndWalk();
}

TEST_F(PosixFileSystemTest, SearchesFromManyThreadsDuringAWalkGiveWhatOneThreadGives) {
  for (int d = 0; d < 8; ++d) {
    MakeDir("d" + std::to_string(d));
    for (int f = 0; f < 50; ++f) MakeFile("d" + std::to_string(d) + "/f" + std::to_string(f), "x");
  }
  std::map<std::string, std::map<std::string, Found>> alone;
  for (int d = 0; d < 8; ++d) {
    const std::string dir = root_ + "d" + std::to_string(d) + "/";
    alone[dir] = Search(dir, true);
  }
  file_system_.BeginWalk(root_);
  std::vector<std::map<std::string, std::map<std::string, Found>>> seen(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (const auto& [dir, entries] : alone) seen[t][dir] = SearchWith(file_system_, dir, true);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  file_system_.EndWalk();
  for (const auto& by_thread : seen) {
    ASSERT_EQ(by_thread.size(), alone.size());
    for (const auto& [dir, entries] : alone) {
      ASSERT_EQ(by_thread.at(dir).size(), entries.size()) << dir;
      for (const auto& [name, found] : entries) {
        EXPECT_EQ(by_thread.at(dir).at(name).attributes, found.attributes) << dir << name;
        EXPECT_EQ(by_thread.at(dir).at(name).length, found.length) << dir << name;
      }
    }
  }
}

// A directory swapped for a link to another one after its parent's search reported it is
// not followed: neither the swapped directory itself nor one further down the path to a
// deeper directory. The listed directory itself may be a link; it is opened as given.
class PosixWalkTest : public PosixFileSystemTest,
                      public ::testing::WithParamInterface<testing::ReadAheadCase> {};
INSTANTIATE_TEST_SUITE_P(ReadAhead, PosixWalkTest, ::testing::ValuesIn(testing::kReadAheadCases),
                         testing::ReadAheadCaseName());

TEST_P(PosixWalkTest, WalkNeverFollowsALinkSwappedInForADirectory) {
  MakeDir("outside");
  MakeFile("outside/secret.txt");
  MakeDir("outside/B");
  MakeFile("outside/B/secret2.txt");
  MakeDir("tree");
  MakeDir("tree/sub");
  MakeFile("tree/sub/s.txt");
  MakeDir("tree/A");
  MakeDir("tree/A/B");
  MakeFile("tree/A/B/b.txt");
  MakeLink(root_ + "tree", "picked");

  PosixFileSystem real_file_system;
  testing::SearchHookFileSystem file_system(real_file_system);
  // Workers may search "sub" and "A/B" at the same time.
  std::mutex swapping;
  file_system.before_search = [&](const std::string& dir_path) {
    const std::lock_guard<std::mutex> lock(swapping);
    const std::string rel = dir_path.substr(dir_path.find("/picked/") + 8);
    // "sub" is swapped right before its own search, "A" before the search of "A/B".
    const std::string swapped = rel == "sub/" ? "sub" : rel == "A/B/" ? "A" : "";
    if (swapped.empty()) return;
    ASSERT_EQ(rename((root_ + "tree/" + swapped).c_str(), (root_ + "moved-" + swapped).c_str()), 0);
    MakeLink(root_ + "outside", "tree/" + swapped);
  };
  FakeListingWindow window;
  ListingOptions options;
  options.extensions = true;
  options.sub_dirs = true;
  options.sorted = true;
  GetParam().ApplyTo(options);
  Listing listing(file_system, window);
  listing.RefreshListing(root_ + "picked", options);

  EXPECT_EQ(ToUtf8(window.text()), "A/\r\nA/B/\r\nA/B/b.txt\r\n");
}

// A walk deeper than the descriptors it keeps on its way still reaches every level, also
// after turning back to a sibling far down, and lets go of every descriptor when it ends.
TEST_P(PosixWalkTest, DeepWalkReachesEveryLevelAndReleasesItsDescriptors) {
  std::string rel;
  std::vector<std::string> expected;
  for (int level = 0; level < 150; ++level) {
    rel += "d/";
    MakeDir(rel);
    expected.push_back(rel);
    if (level == 100) {
      MakeDir(rel + "e");
      MakeFile(rel + "e/f");
      expected.push_back(rel + "e/");
      expected.push_back(rel + "e/f");
    }
  }
  MakeFile(rel + "bottom");
  expected.push_back(rel + "bottom");
  std::sort(expected.begin(), expected.end());

  const std::set<int> before = OpenDescriptors();
  FakeListingWindow window;
  ListingOptions options;
  options.extensions = true;
  options.sub_dirs = true;
  GetParam().ApplyTo(options);
  Listing listing(file_system_, window);
  listing.RefreshListing(root_, options);
  std::string text = ToUtf8(window.text());
  while (listing.colPending != nullptr) {
    listing.ClickInfo();
    text += ToUtf8(window.text());
  }
  EXPECT_EQ(OpenDescriptors(), before);

  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, expected);
}

// The whole engine over a real tree: every file and searched directory once, links as
// files without being followed, bytes that are not UTF-8 shown as U+FFFD and still walked,
// a directory deeper than PATH_MAX walked, and a length above 4 GiB shown in full.
TEST_P(PosixWalkTest, ListingWalksARealTree) {
  MakeFile("a.txt", "12345");
  MakeDir("A");
  MakeFile("A/a1", "xy");
  MakeDir("A/empty");
  MakeLink("A", "toA");
  MakeLink("loop", "loop");
  MakeLink("nowhere", "dangling");
  MakeLink("a.txt", "to a");
  MakeDir("\xff");
  MakeFile("\xff/x");
  {
    int fd = open((root_ + "big").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);
    close(fd);
  }
  LongChain chain(root_, PATH_MAX + 300);

  std::vector<std::string> expected = {
      "a.txt - 5", "A/",      "A/a1 - 2",     "A/empty/",           "toA", "loop", "dangling",
      "to a - 5",  "\uFFFD/", "\uFFFD/x - 0", "big - 5,368,709,120"};
  std::string chain_rel = chain.path().substr(root_.size());
  for (std::size_t slash = chain_rel.find('/'); slash != std::string::npos;
       slash = chain_rel.find('/', slash + 1)) {
    expected.push_back(chain_rel.substr(0, slash + 1));
  }
  expected.push_back(chain_rel + "deep.txt - 4");
  std::sort(expected.begin(), expected.end());

  FakeListingWindow window;
  ListingOptions options;
  options.extensions = true;
  options.file_sizes = true;
  options.sub_dirs = true;
  GetParam().ApplyTo(options);
  Listing listing(file_system_, window);
  listing.RefreshListing(root_.substr(0, root_.size() - 1), options);

  std::string text = ToUtf8(window.text());
  // The deep directory's lines are long, so the listing takes a few batches.
  int batches = 1;
  for (; listing.colPending != nullptr && batches < 100; ++batches) {
    listing.ClickInfo();
    text += ToUtf8(window.text());
  }
  EXPECT_GT(batches, 1);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       start = end + 2, end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(listing.last_timings().lines, expected.size());
}

// A search in parts gives every entry once, in the order of the whole search, in parts of the
// size asked for (the last one smaller), with the same attributes and lengths.
TEST_F(PosixFileSystemTest, SearchInPartsGivesTheWholeSearchPartByPart) {
  for (int i = 0; i < 250; ++i) MakeFile("f" + std::to_string(i), std::string(i % 5, 'x'));
  MakeDir("sub");
  const testing::SearchInParts search =
      testing::ExpectPartsGiveTheWholeSearch(file_system_, root_, 100);
  EXPECT_EQ(search.whole_count, 253u);  // with "." and ".."
  EXPECT_EQ(search.part_sizes, (std::vector<std::size_t>{100, 100, 53}));

  // A directory that cannot be searched gives nothing.
  testing::ExpectNoPartsFor(file_system_, root_ + "missing/");
}

// The walk's own searches of large directories go in parts; the listing is the same, line for
// line and in the same order, as when every search gives its directory whole.
TEST_P(PosixWalkTest, LargeDirectoriesListTheSameInPartsAsWhole) {
  for (int i = 0; i < 4300; ++i) MakeFile("f" + std::to_string(i), std::string(i % 7, 'x'));
  MakeDir("sub");
  for (int i = 0; i < 300; ++i) MakeFile("sub/g" + std::to_string(i));
  MakeDir("sub/inner");
  MakeFile("sub/inner/h");
  const auto list = [&](FileSystem& file_system) {
    FakeListingWindow window;
    ListingOptions options;
    options.sub_dirs = true;
    options.file_sizes = true;  // unsorted: the lines in the order of the searches
    GetParam().ApplyTo(options);
    Listing listing(file_system, window);
    listing.RefreshListing(root_.substr(0, root_.size() - 1), options);
    std::u16string text = window.text();
    while (listing.colPending != nullptr) {
      listing.ClickInfo();
      text += window.text();
    }
    return text;
  };
  PosixFileSystem real;
  testing::SearchHookFileSystem whole(real);  // passes on whole searches alone
  const std::u16string in_parts = list(file_system_);
  EXPECT_NE(in_parts.find(u"sub/inner/h - 0\r\n"), std::u16string::npos);
  EXPECT_EQ(in_parts, list(whole));
}

}  // namespace
}  // namespace ledgerly
