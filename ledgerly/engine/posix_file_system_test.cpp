#include "posix_file_system.h"
#include "search_hook_file_system.h"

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
#include <set>
#include <string>
#include <vector>

#include "utf8_output.h"
#include "fake_listing_window.h"
#include "listing.h"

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

  // Every name of a whole search, in the order given.
  std::vector<std::string> SearchAll(const std::string& dir) {
    std::vector<std::string> names;
    std::string name;
    for (bool more = file_system_.StartSearch(dir, &name); more;
         more = file_system_.NextName(&name)) {
      names.push_back(name);
    }
    return names;
  }

  // Name to attribute bits of every entry of `dir`, asked while the search stands on it.
  std::map<std::string, std::optional<std::uint32_t>> SearchWithAttributes(const std::string& dir) {
    std::map<std::string, std::optional<std::uint32_t>> found;
    std::string name;
    for (bool more = file_system_.StartSearch(dir, &name); more;
         more = file_system_.NextName(&name)) {
      EXPECT_EQ(found.count(name), 0u) << "given twice: " << name;
      found[name] = file_system_.Attributes(dir + name);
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

  const auto found = SearchWithAttributes(root_);
  EXPECT_EQ(found.size(), 505u);
  EXPECT_EQ(found.at("."), kDir);
  EXPECT_EQ(found.at(".."), kDir);
  EXPECT_EQ(found.at("sub"), kDir);
  EXPECT_EQ(found.at(".hidden dir"), kDir);
  EXPECT_EQ(found.at(".profile"), kFile);
  EXPECT_EQ(found.at("file 499.txt"), kFile);
  std::string name;
  EXPECT_FALSE(file_system_.NextName(&name)) << "an ended search stays ended";

  // A directory that holds nothing still gives "." and "..".
  EXPECT_EQ(SearchWithAttributes(root_ + "sub/").size(), 2u);
}

TEST_F(PosixFileSystemTest, DirectoriesThatCannotBeSearchedGiveNoName) {
  MakeFile("plain", "abc");
  for (const std::string& dir : {root_ + "missing/", root_ + "plain/", root_ + "plain/deeper/"}) {
    std::string name = "untouched";
    EXPECT_FALSE(file_system_.StartSearch(dir, &name)) << dir;
    EXPECT_EQ(name, "untouched") << dir;
    EXPECT_FALSE(file_system_.NextName(&name)) << dir;
  }
}

TEST_F(PosixFileSystemTest, StartingASearchEndsTheOpenOne) {
  MakeDir("a");
  MakeFile("a/only");
  std::string name;
  ASSERT_TRUE(file_system_.StartSearch(root_, &name));
  ASSERT_TRUE(file_system_.StartSearch(root_ + "a/", &name));
  std::vector<std::string> rest{name};
  while (file_system_.NextName(&name)) rest.push_back(name);
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{".", "..", "only"}));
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

  const auto found = SearchWithAttributes(root_);
  for (const char* link : {"to file", "to dir", "dangling", "loop", "up"}) {
    EXPECT_EQ(found.at(link), kFile) << link;
  }
  // The same answers when the entry is not the one the search just gave.
  for (const char* link : {"to file", "to dir", "dangling", "loop", "up"}) {
    EXPECT_EQ(file_system_.Attributes(root_ + link), kFile) << link;
  }

  const std::map<std::string, std::optional<std::int64_t>> lengths = {
      {"to file", 5},         {"to dir", std::nullopt}, {"dangling", std::nullopt},
      {"loop", std::nullopt}, {"up", std::nullopt},
  };
  // Asked both inside and outside an open search of the root.
  std::string name;
  ASSERT_TRUE(file_system_.StartSearch(root_, &name));
  for (const auto& [link, length] : lengths) {
    EXPECT_EQ(file_system_.FileLength(root_ + link), length) << link;
  }
  ASSERT_TRUE(file_system_.StartSearch(root_ + "dir/", &name));
  for (const auto& [link, length] : lengths) {
    EXPECT_EQ(file_system_.FileLength(root_ + link), length) << link;
  }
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

  const std::map<std::string, std::optional<std::int64_t>> cases = {
      {"empty", 0},
      {"sub/seven", 7},
      {"sparse", 3221225472LL},
      {"sub", std::nullopt},
      {"sub/", std::nullopt},
      {"sub/seven/", std::nullopt},
      {"missing", std::nullopt},
  };
  for (const auto& [rel, length] : cases) {
    EXPECT_EQ(file_system_.FileLength(root_ + rel), length) << rel;
  }
  std::string name;
  ASSERT_TRUE(file_system_.StartSearch(root_, &name));
  for (const auto& [rel, length] : cases) {
    EXPECT_EQ(file_system_.FileLength(root_ + rel), length) << "in search: " << rel;
  }
}

TEST_F(PosixFileSystemTest, FileThatVanishesAfterTheSearchGaveItHasNoLength) {
  MakeFile("gone", "abc");
  std::string name;
  bool more = file_system_.StartSearch(root_, &name);
  while (more && name != "gone") more = file_system_.NextName(&name);
  ASSERT_TRUE(more);
  ASSERT_EQ(unlink((root_ + "gone").c_str()), 0);
  EXPECT_EQ(file_system_.FileLength(root_ + "gone"), std::nullopt);
  EXPECT_EQ(file_system_.Attributes(root_ + "missing"), std::nullopt);
}

TEST_F(PosixFileSystemTest, NamesThatAreNotUtf8AreBytesThatCanBeSearched) {
  const std::string odd_dir = "caf\xe9 \xff\xfe";
  const std::string odd_file = "\x80\x01name.txt";
  MakeDir(odd_dir);
  MakeFile(odd_dir + "/" + odd_file, "xy");

  const auto top = SearchWithAttributes(root_);
  EXPECT_EQ(top.at(odd_dir), kDir);
  const auto inner = SearchWithAttributes(root_ + odd_dir + "/");
  EXPECT_EQ(inner.at(odd_file), kFile);
  EXPECT_EQ(file_system_.FileLength(root_ + odd_dir + "/" + odd_file), 2);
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

  // Outside any search first: the lookups must go component by component.
  EXPECT_EQ(file_system_.Attributes(deep + "deep.txt"), kFile);
  EXPECT_EQ(file_system_.Attributes(deep), kDir);
  EXPECT_EQ(file_system_.FileLength(deep + "deep.txt"), 4);

  const auto found = SearchWithAttributes(deep);
  EXPECT_EQ(found.size(), 3u);
  EXPECT_EQ(found.at("deep.txt"), kFile);
  EXPECT_EQ(file_system_.FileLength(deep + "deep.txt"), 4);

  // The parent of the deepest directory, searched as the walk would before queueing it.
  const std::string parent = deep.substr(0, deep.rfind('/', deep.size() - 2) + 1);
  ASSERT_GT(parent.size(), static_cast<std::size_t>(PATH_MAX));
  const auto above = SearchWithAttributes(parent);
  EXPECT_EQ(above.size(), 3u);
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

TEST_F(PosixFileSystemTest, NoDescriptorOutlivesItsSearchAndAllCloseOnExec) {
  MakeDir("sub");
  MakeFile("sub/f", "1");
  LongChain chain(root_, PATH_MAX + 100);
  const std::set<int> before = OpenDescriptors();
  std::string name;
  for (int i = 0; i < 50; ++i) {
    SearchAll(root_);
    ASSERT_TRUE(file_system_.StartSearch(root_ + "sub/", &name));  // left open on purpose
    file_system_.FileLength(chain.path() + "deep.txt");
    file_system_.Attributes(chain.path());
    file_system_.StartSearch(root_ + "missing/", &name);
    SearchAll(chain.path());
  }
  EXPECT_EQ(OpenDescriptors(), before);

  for (const std::string& dir : {root_, chain.path()}) {
    ASSERT_TRUE(file_system_.StartSearch(dir, &name));
    std::vector<int> opened;
    for (int fd : OpenDescriptors()) {
      if (before.count(fd) == 0) opened.push_back(fd);
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(fcntl(opened[0], F_GETFD) & FD_CLOEXEC);
  }
}

// A directory swapped for a link to another one after its parent's search reported it is
// not followed: neither the swapped directory itself nor one further down the path to a
// deeper directory. The listed directory itself may be a link; it is opened as given.
TEST_F(PosixFileSystemTest, WalkNeverFollowsALinkSwappedInForADirectory) {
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
  file_system.before_search = [&](const std::string& dir_path) {
    const std::string rel = dir_path.substr(dir_path.find("/picked/") + 8);
    // "sub" is swapped right before its own search, "A" before the search of "A/B".
    const std::string swapped = rel == "sub/" ? "sub" : rel == "A/B/" ? "A" : "";
    if (swapped.empty()) return;
    ASSERT_EQ(rename((root_ + "tree/" + swapped).c_str(), (root_ + "moved-" + swapped).c_str()), 0);
    MakeLink(root_ + "outside", "tree/" + swapped);
  };
  FakeListingWindow window;
  window.Check(Option::kExtension);
  window.Check(Option::kSubDirs);
  window.Check(Option::kSort);
  Listing listing(file_system, window);
  listing.sLastPath = root_ + "picked";
  listing.RefreshListing();

  EXPECT_EQ(ToUtf8(window.text()), "A/\r\nA/B/\r\nA/B/b.txt\r\n");
}

// A walk deeper than the descriptors it keeps on its way still reaches every level, also
// after turning back to a sibling far down, and lets go of every descriptor when it ends.
TEST_F(PosixFileSystemTest, DeepWalkReachesEveryLevelAndReleasesItsDescriptors) {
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
  window.Check(Option::kExtension);
  window.Check(Option::kSubDirs);
  Listing listing(file_system_, window);
  listing.sLastPath = root_;
  listing.RefreshListing();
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
TEST_F(PosixFileSystemTest, ListingWalksARealTree) {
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
  window.Check(Option::kExtension);
  window.Check(Option::kFileSize);
  window.Check(Option::kSubDirs);
  Listing listing(file_system_, window);
  listing.sLastPath = root_.substr(0, root_.size() - 1);
  listing.RefreshListing();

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

}  // namespace
}  // namespace ledgerly
