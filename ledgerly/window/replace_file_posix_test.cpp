// What only a POSIX system's FileReplacement shows: a write that fails midway, permissions
// and links.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "listing_file.h"

namespace ledgerly {
namespace {

// Units widens each byte of the path to one UTF-16 unit, which keeps the path unchanged only while
// its bytes are ASCII.
std::u16string Units(const std::string& path) { return std::u16string(path.begin(), path.end()); }

// Reads the whole file in binary mode; a file that cannot be opened reads as an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PosixReplaceTest : ::testing::Test {
  PosixReplaceTest() {
    char pattern[] = "/tmp/ledgerly-replace-XXXXXX";
    // mkdtemp replaces the six X's inside `pattern` itself and creates the folder, so each test
    // gets a new folder of its own.
    dir = mkdtemp(pattern);
  }
  // The shell removes the scratch folder with all it holds; the path is put in single quotes.
  ~PosixReplaceTest() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir;
};

// Runs Begin, Write and Commit in that order and stops at the first one that fails, returning its
// error; kNone only when all three succeed.
SaveError Save(const std::string& target, const std::string& bytes) {
  std::unique_ptr<FileReplacement> file = NewFileReplacement();
  SaveError error = file->Begin(Units(target));
  if (error == SaveError::kNone) error = file->Write(bytes);
  if (error == SaveError::kNone) error = file->Commit();
  return error;
}

TEST_F(PosixReplaceTest, AWriteThatFailsMidwayLeavesTheOldFileWholeAndNoOther) {
  const std::string target = dir + "/list.txt";
  std::ofstream(target) << "old listing";
  // A limit on the size of files written makes the write fail part of the way (EFBIG), as a
  // full disk would, also for root.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  // With SIGXFSZ ignored, a write past the size limit returns EFBIG instead of ending the process;
  // the old handler is kept in `before`.
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit limit{}, saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  // Only the soft limit is lowered, so putting `saved` back needs no privilege; the 100000-byte
  // write runs into it after 4096 bytes.
  limit.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const SaveError error = Save(target, std::string(100000, 'x'));
  // The limit and the handler go back right after Save, so Contents and the shell check below run
  // without the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_EQ(error, SaveError::kTooLarge);
  EXPECT_EQ(Contents(target), "old listing");
  // Compares the output of `ls -A` with the single name, so any temporary file left beside
  // list.txt makes the check fail.
  EXPECT_EQ(std::system(("test \"$(ls -A '" + dir + "')\" = list.txt").c_str()), 0);
}

TEST_F(PosixReplaceTest, TheNewFileKeepsTheOldOnesPermissionsAndALinkStaysALink) {
  const std::string target = dir + "/list.txt";
  std::ofstream(target) << "old";
  chmod(target.c_str(), 0640);
  // The link's target is relative, so it resolves inside the scratch folder.
  ASSERT_EQ(symlink("list.txt", (dir + "/link.txt").c_str()), 0);
  EXPECT_EQ(Save(dir + "/link.txt", "new"), SaveError::kNone);
  struct stat status {};
  // lstat looks at the link itself, so this shows Save wrote through the link instead of putting a
  // regular file in its place.
  ASSERT_EQ(lstat((dir + "/link.txt").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(Contents(target), "new");
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  // Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits, and drops
  // the file type.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(PosixReplaceTest, AFileThatMayNotBeWrittenIsNotReplaced) {
  // Root can write a file with mode 0444, so for root the save would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const std::string target = dir + "/list.txt";
  std::ofstream(target) << "old";
  chmod(target.c_str(), 0444);
  EXPECT_EQ(Save(target, "new"), SaveError::kReadOnlyFile);
  EXPECT_EQ(Contents(target), "old");
}

}  // namespace
}  // namespace ledgerly
