// Win32FileSystem on a real temporary tree (run under Wine by the Windows build). What a
// file system cannot make (a junction, a name with an unpaired surrogate) is skipped with
// the reason, so the run says what was not checked.
#include "win32_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_listing_window.h"
#include "listing.h"
#include "listing_options.h"
#include "read_ahead_cases.h"
#include "search_in_parts_check.h"
#include "search_hook_file_system.h"
#include "win32_paths.h"
#include "wtf8.h"

namespace ledgerly {
namespace {

std::wstring Long(const std::string& path) { return Win32LongPath(path); }

// What one search gave of one entry.
struct Found {
  std::optional<std::uint32_t> attributes;
  std::optional<std::int64_t> length;
  bool operator==(const Found&) const = default;
};
using Search = std::map<std::string, Found>;

// Every entry one search of `dir` gave, by name; nothing when the search failed.
std::optional<Search> SearchAll(FileSystem& file_system, const std::string& dir,
                                bool with_lengths) {
  DirectoryEntries entries;
  entries.Add("left over", 0, 0);
  if (file_system.SearchDirectory(dir, with_lengths, &entries) != SearchResult::kListed) {
    EXPECT_TRUE(entries.Empty()) << dir;
    return std::nullopt;
  }
  Search found;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    const DirectoryEntry entry = entries.At(i);
    EXPECT_TRUE(
        found.emplace(std::string(entry.name), Found{entry.attributes, entry.length}).second)
        << "given twice: " << entry.name;
  }
  return found;
}

// Removes `dir` (ending in '\') and what it holds; links are removed, never followed.
void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((Long(dir) + L"*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = EnginePathFromWide(data.cFileName);
      if (name == "." || name == "..") continue;
      const std::wstring path = Long(dir + name);
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      const bool is_dir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if (is_dir && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        RemoveTree(dir + name + "\\");
      } else if (is_dir) {
        // A host's link shows under Wine as a directory that goes as a file.
        if (!RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(Long(dir).c_str());
}

// A reparse point standing for a directory: made here as a junction.
bool MakeJunction(const std::wstring& link, const std::wstring& target_nt_path) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  HANDLE dir = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (dir == INVALID_HANDLE_VALUE) return false;
  // The mount-point reparse buffer: tag, sizes, then the substitute and print names.
  const std::size_t name_bytes = target_nt_path.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(8 + 8 + 2 * (name_bytes + sizeof(wchar_t)));
  auto put16 = [&](std::size_t at, std::size_t value) {
    const auto v = static_cast<WORD>(value);
    std::memcpy(buffer.data() + at, &v, sizeof v);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(buffer.data(), &tag, sizeof tag);
  put16(4, buffer.size() - 8);              // ReparseDataLength
  put16(8, 0);                              // SubstituteNameOffset
  put16(10, name_bytes);                    // SubstituteNameLength
  put16(12, name_bytes + sizeof(wchar_t));  // PrintNameOffset
  put16(14, 0);                             // PrintNameLength
  std::memcpy(buffer.data() + 16, target_nt_path.data(), name_bytes);
  DWORD returned = 0;
  const bool made =
      DeviceIoControl(dir, FSCTL_SET_REPARSE_POINT, buffer.data(),
                      static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  CloseHandle(dir);
  if (!made) RemoveDirectoryW(link.c_str());
  return made;
}

// The NT form of a whole directory path: \??\C:\...\ (the \\?\ prefix written the kernel's way).
std::wstring NtPath(const std::string& dir) {
  std::wstring path = Long(dir);
  path.replace(0, 4, L"\\??\\");
  return path;
}

// The host's path of a Windows one under Wine; empty elsewhere.
std::string HostPath(const std::string& path) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* host = unix_file_name != nullptr ? unix_file_name(Long(path).c_str()) : nullptr;
  if (host == nullptr) return {};
  std::string result = host;
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

// Runs a host program under Wine (which starts one as it would a Windows program) and waits
// up to five seconds for `done`: a host program's end is not waited for through its handle.
bool RunHost(const std::wstring& program, std::wstring command_line,
             const std::function<bool()>& done) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return false;
}

bool IsReparsePoint(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Long(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Under Wine, which makes no link of its own but shows the host's symbolic links to
// directories as reparse points, the host's ln makes one.
bool MakeHostLink(const std::string& target, const std::string& link) {
  const std::string host_target = HostPath(target);
  const std::string host_link = HostPath(link);
  if (host_target.empty() || host_link.empty()) return false;
  return RunHost(L"Z:\\bin\\ln",
                 WideFromEnginePath("ln -s \"" + host_target + "\" \"" + host_link + "\""),
                 [&] { return IsReparsePoint(link); });
}

// Removes a link MakeHostLink made (Wine removes none: it takes one for a directory that is
// not one).
void RemoveHostLink(const std::string& link) {
  const std::string host_link = HostPath(link);
  RunHost(L"Z:\\bin\\rm", WideFromEnginePath("rm \"" + host_link + "\""),
          [&] { return GetFileAttributesW(Long(link).c_str()) == INVALID_FILE_ATTRIBUTES; });
}

class Win32FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
    root_ = EnginePathFromWide(temp);
    if (root_.back() != '\\') root_ += '\\';
    root_ += "ledgerly-fs-test-" + std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateDirectoryW(Long(root_).c_str(), nullptr));
  }

  void TearDown() override {
    // Before their targets, which a dangling link would hide them from a search.
    for (const std::string& link : host_links_) RemoveHostLink(link);
    RemoveTree(root_);
  }

  void MakeDir(const std::string& rel) {
    ASSERT_TRUE(CreateDirectoryW(Long(root_ + rel).c_str(), nullptr)) << rel;
  }

  void MakeFile(const std::string& rel, std::size_t length, DWORD attributes = 0) {
    HANDLE file = CreateFileW(Long(root_ + rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << rel << " error " << GetLastError();
    const std::string bytes(length, 'x');
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(length), &written, nullptr));
    CloseHandle(file);
    if (attributes != 0) {
      ASSERT_TRUE(SetFileAttributesW(Long(root_ + rel).c_str(), attributes));
    }
  }

  std::optional<Search> SearchOf(const std::string& rel, bool with_lengths = true) {
    return SearchAll(fs_, root_ + rel, with_lengths);
  }

  // The whole listing of `dir` (the root by default), every batch, subdirectories scanned
  // and lines sorted.
  std::u16string List(bool sizes, FileSystem* file_system = nullptr, std::string dir = {},
                      const testing::ReadAheadCase& read_ahead = testing::kManyWaitingWorkers) {
    FakeListingWindow window;
    ListingOptions options;
    options.extensions = true;
    options.sub_dirs = true;
    options.sorted = true;
    options.file_sizes = sizes;
    read_ahead.ApplyTo(options);
    Listing listing(file_system != nullptr ? *file_system : fs_, window);
    listing.RefreshListing(dir.empty() ? root_ : dir, options);
    std::u16string text = window.text();
    while (listing.colPending != nullptr) {
      listing.ShowNextBatch();
      text += window.text();
    }
    return text;
  }

  std::string root_;  // ends in '\'
  Win32FileSystem fs_;
  std::vector<std::string> host_links_;  // removed before the tree
};

constexpr std::uint32_t kDir = kDirectoryAttribute;

TEST_F(Win32FileSystemTest, SearchGivesDotsHiddenAndSystemEntriesWithTheirKindAndLength) {
  MakeDir("sub");
  MakeFile("plain.txt", 5);
  MakeFile("hidden.txt", 7, FILE_ATTRIBUTE_HIDDEN);
  MakeFile("system.sys", 11, FILE_ATTRIBUTE_SYSTEM);

  for (const bool with_lengths : {true, false}) {
    const std::optional<Search> found = SearchOf("", with_lengths);
    ASSERT_TRUE(found);
    std::set<std::string> names;
    for (const auto& [name, entry] : *found) {
      names.insert(name);
      // What the search gave agrees with what the system says of the entry on its own.
      ASSERT_TRUE(entry.attributes.has_value()) << name;
      EXPECT_EQ(*entry.attributes, GetFileAttributesW(Long(root_ + name).c_str())) << name;
      const bool is_dir = name == "." || name == ".." || name == "sub";
      EXPECT_EQ((*entry.attributes & kDir) != 0, is_dir) << name;
      if (is_dir || !with_lengths) {
        EXPECT_FALSE(entry.length) << name;
      }
    }
    EXPECT_EQ(names,
              (std::set<std::string>{".", "..", "sub", "plain.txt", "hidden.txt", "system.sys"}));
    if (with_lengths) {
      EXPECT_EQ(found->at("plain.txt").length, 5);
      EXPECT_EQ(found->at("hidden.txt").length, 7);
      EXPECT_EQ(found->at("system.sys").length, 11);
    }
    EXPECT_EQ(found->at("hidden.txt").attributes.value_or(0) & FILE_ATTRIBUTE_HIDDEN,
              std::uint32_t{FILE_ATTRIBUTE_HIDDEN});
  }
  // A directory that holds nothing still gives "." and "..".
  EXPECT_EQ(SearchOf("sub\\").value_or(Search{}).size(), 2u);

  EXPECT_EQ(List(true), u"hidden.txt - 7\r\nplain.txt - 5\r\nsub\\\r\nsystem.sys - 11\r\n");
}

TEST_F(Win32FileSystemTest, DirectoriesThatCannotBeSearchedGiveNoEntries) {
  MakeFile("file", 1);
  MakeDir("dir");
  for (const bool in_walk : {false, true}) {
    if (in_walk) fs_.BeginWalk(root_);
    for (const char* rel : {"missing\\", "file\\", "dir\\missing\\", "file\\deeper\\"}) {
      EXPECT_FALSE(SearchOf(rel)) << rel << (in_walk ? " in a walk" : "");
    }
    EXPECT_TRUE(SearchOf("dir\\")) << (in_walk ? " in a walk" : "");
  }
  fs_.EndWalk();
}

TEST_F(Win32FileSystemTest, PathsLongerThanMaxPathAreWalked) {
  std::string rel;
  const std::string component(40, 'd');
  for (int depth = 0; depth < 8; ++depth) {
    rel += component + std::to_string(depth) + "\\";
    MakeDir(rel);
  }
  MakeFile(rel + "deep.txt", 3);
  ASSERT_GT((root_ + rel).size(), std::size_t{MAX_PATH});

  // By its whole path, and in a walk that reaches it through the levels above it (none of
  // them searched first, so none is held).
  EXPECT_EQ(SearchOf(rel).value_or(Search{})["deep.txt"].length, 3);
  fs_.BeginWalk(root_);
  EXPECT_EQ(SearchOf(rel).value_or(Search{})["deep.txt"].length, 3);
  fs_.EndWalk();

  const std::u16string text = List(true);
  const std::u16string deep_line = Utf16FromWtf8(rel) + u"deep.txt - 3\r\n";
  EXPECT_NE(text.find(deep_line), std::u16string::npos) << Wtf8FromUtf16(text);
}

TEST_F(Win32FileSystemTest, SparseFileOfThreeGibibytesShowsItsWholeLength) {
  const std::wstring path = Long(root_ + "sparse.bin");
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD returned = 0;
  // Without sparse support the file is merely large; its length is what is checked.
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = 3LL << 30;
  ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);

  EXPECT_EQ(SearchOf("").value_or(Search{})["sparse.bin"].length, 3LL << 30);
  EXPECT_EQ(List(true), u"sparse.bin - 3,221,225,472\r\n");
}

// A name holding an unpaired surrogate, as NTFS allows: searched into, shown as U+FFFD.
TEST_F(Win32FileSystemTest, NameWithAnUnpairedSurrogateIsWalkedAndShownAsReplacement) {
  const std::u16string dir_units =
      u"odd\xD800"
      u"dir";
  const std::string dir = Wtf8FromUtf16(dir_units);
  if (!CreateDirectoryW(Long(root_ + dir).c_str(), nullptr)) {
    GTEST_SKIP() << "this file system takes no unpaired surrogate in a name (error "
                 << GetLastError() << ")";
  }
  // The name may come back changed: then it cannot be searched with the bytes we gave.
  if (SearchOf("").value_or(Search{}).count(dir) == 0) {
    GTEST_SKIP() << "this file system stores an unpaired surrogate as something else";
  }
  MakeFile(dir + "\\inner.txt", 2);
  EXPECT_EQ(List(true), u"odd\uFFFDdir\\\r\nodd\uFFFDdir\\inner.txt - 2\r\n");
}

TEST_F(Win32FileSystemTest, JunctionLoopIsOneEntryNeverFollowed) {
  MakeDir("sub");
  MakeFile("sub\\a.txt", 1);
  if (!MakeJunction(Long(root_ + "sub\\loop"), NtPath(root_))) {
    GTEST_SKIP() << "this system makes no junction (FSCTL_SET_REPARSE_POINT error "
                 << GetLastError() << ")";
  }
  const Found loop = SearchOf("sub\\").value_or(Search{})["loop"];
  ASSERT_TRUE(loop.attributes);
  EXPECT_EQ(*loop.attributes & kDir, 0u);
  EXPECT_FALSE(loop.length);
  EXPECT_EQ(List(true), u"sub\\\r\nsub\\a.txt - 1\r\nsub\\loop\r\n");
}

TEST_F(Win32FileSystemTest, SymbolicLinksAreFilesNeverSearchedAndLengthFollowsFileLinks) {
  MakeDir("dir");
  MakeFile("dir\\inside.txt", 4);
  MakeFile("target.txt", 9);
  const DWORD unprivileged = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  // Some systems answer success and make nothing: what counts is whether the link is there.
  CreateSymbolicLinkW(Long(root_ + "file-link").c_str(), L"target.txt", unprivileged);
  if (GetFileAttributesW(Long(root_ + "file-link").c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "this system makes no symbolic link (error " << GetLastError() << ")";
  }
  ASSERT_TRUE(CreateSymbolicLinkW(Long(root_ + "dir-link").c_str(), L"dir",
                                  SYMBOLIC_LINK_FLAG_DIRECTORY | unprivileged));
  ASSERT_TRUE(CreateSymbolicLinkW(Long(root_ + "dangling").c_str(), L"nowhere.txt", unprivileged));

  Search found = SearchOf("").value_or(Search{});
  for (const char* link : {"file-link", "dir-link", "dangling"}) {
    ASSERT_TRUE(found[link].attributes) << link;
    EXPECT_EQ(*found[link].attributes & kDir, 0u) << link;
  }
  EXPECT_EQ(found["file-link"].length, 9);
  EXPECT_FALSE(found["dir-link"].length);
  EXPECT_FALSE(found["dangling"].length);
  EXPECT_EQ(List(true),
            u"dangling\r\ndir-link\r\ndir\\\r\ndir\\inside.txt - 4\r\nfile-link - 9\r\n"
            u"target.txt - 9\r\n");
}

// A search in parts gives every entry once, in the order of the whole search, in parts of the
// size asked for (the last one smaller), with the same attributes and lengths; a directory that
// cannot be searched gives nothing.
TEST_F(Win32FileSystemTest, SearchInPartsGivesTheWholeSearchPartByPart) {
  for (int i = 0; i < 250; ++i) MakeFile("f" + std::to_string(i), i % 5);
  MakeDir("sub");
  const testing::SearchInParts search = testing::ExpectPartsGiveTheWholeSearch(fs_, root_, 100);
  EXPECT_GE(search.whole_count, 251u);
  EXPECT_EQ(search.part_sizes, (std::vector<std::size_t>{100, 100, search.whole_count - 200}));

  testing::ExpectNoPartsFor(fs_, root_ + "missing\\");
}

class Win32WalkTest : public Win32FileSystemTest,
                      public ::testing::WithParamInterface<testing::ReadAheadCase> {};

INSTANTIATE_TEST_SUITE_P(ReadAhead, Win32WalkTest, ::testing::ValuesIn(testing::kReadAheadCases),
                         testing::ReadAheadCaseName());

// A directory swapped for a link to one outside the walk after its parent's search reported
// it is not searched: neither the swapped directory itself ("sub", right before its own
// search) nor one further down the path to a deeper directory ("A", right before the search
// of "A\B"). The listed directory itself may be a link; it is opened as given.
TEST_P(Win32WalkTest, WalkNeverFollowsALinkSwappedInForADirectory) {
  MakeDir("outside");
  MakeFile("outside\\secret.txt", 1);
  MakeDir("outside\\B");
  MakeFile("outside\\B\\secret2.txt", 1);
  MakeDir("tree");
  MakeDir("tree\\sub");
  MakeFile("tree\\sub\\s.txt", 1);
  MakeDir("tree\\A");
  MakeDir("tree\\A\\B");
  MakeFile("tree\\A\\B\\b.txt", 1);

  // A junction where the system makes one, else (under Wine) a host's symbolic link.
  const auto make_link = [&](const std::string& target, const std::string& rel) {
    if (MakeJunction(Long(root_ + rel), NtPath(root_ + target + "\\"))) return true;
    if (!MakeHostLink(root_ + target, root_ + rel)) return false;
    host_links_.push_back(root_ + rel);
    return true;
  };
  std::string picked = root_ + "tree\\";
  if (make_link("tree", "picked")) picked = root_ + "picked\\";

  testing::SearchHookFileSystem file_system(fs_);
  // Workers may search "sub" and "A\B" at the same time.
  std::mutex swapping;
  bool swapped_all = true;
  file_system.before_search = [&](const std::string& dir_path) {
    const std::lock_guard lock(swapping);
    const std::string rel = dir_path.substr(picked.size());
    const std::string swapped = rel == "sub\\" ? "sub" : rel == "A\\B\\" ? "A" : "";
    if (swapped.empty()) return;
    ASSERT_TRUE(MoveFileW(Long(root_ + "tree\\" + swapped).c_str(),
                          Long(root_ + "moved-" + swapped).c_str()));
    swapped_all = make_link("outside", "tree\\" + swapped) && swapped_all;
  };
  const std::u16string text = List(false, &file_system, picked, GetParam());
  if (!swapped_all) GTEST_SKIP() << "this system makes no link to a directory";
  EXPECT_EQ(Wtf8FromUtf16(text), "A\\\r\nA\\B\\\r\nA\\B\\b.txt\r\n");
}

// Where a file system gives no file ids (FileFullDirectoryInformation in place of
// FileIdFullDirectoryInformation), a walk lists the same, every way of searching, and lets go
// of every parent it held.
TEST_F(Win32FileSystemTest, WalkWithoutFileIdsListsTheSame) {
  for (int a = 0; a < 3; ++a) {
    const std::string dir_a = "a" + std::to_string(a) + "\\";
    MakeDir(dir_a);
    MakeFile(dir_a + "top.txt", a);
    for (int b = 0; b < 4; ++b) {
      MakeDir(dir_a + "b" + std::to_string(b) + "\\");
      MakeFile(dir_a + "b" + std::to_string(b) + "\\f", a + b);
    }
  }
  const std::u16string with_ids = List(true);
  ASSERT_NE(with_ids.find(u"a2\\b3\\f - 5\r\n"), std::u16string::npos);
  DWORD handles_before = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &handles_before));
  {
    Win32FileSystem without_ids(false);
    for (const testing::ReadAheadCase& read_ahead : testing::kReadAheadCases) {
      EXPECT_EQ(List(true, &without_ids, {}, read_ahead), with_ids) << read_ahead.name;
    }
    EXPECT_EQ(SearchAll(without_ids, root_ + "a1\\", true), SearchOf("a1\\"));
  }
  DWORD handles_after = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &handles_after));
  EXPECT_EQ(handles_after, handles_before);
}

// Searches read ahead on several threads during a walk give what one thread gets, and the
// walk holds no handle once it ends.
TEST_F(Win32FileSystemTest, SearchesOnSeveralThreadsAtOnceGiveWhatOneThreadGets) {
  for (int a = 0; a < 6; ++a) {
    const std::string dir_a = "a" + std::to_string(a) + "\\";
    MakeDir(dir_a);
    for (int b = 0; b < 6; ++b) {
      const std::string dir_b = dir_a + "b" + std::to_string(b) + "\\";
      MakeDir(dir_b);
      for (int f = 0; f < 8; ++f) MakeFile(dir_b + "f" + std::to_string(f), a + b + f);
    }
  }

  // Every directory of the tree searched from a queue shared by `threads` threads.
  const auto walk = [&](int threads) {
    std::map<std::string, std::optional<Search>> searched;
    std::vector<std::string> queue{root_};
    std::size_t next = 0;
    int busy = 0;
    std::mutex mutex;
    const auto work = [&] {
      for (;;) {
        std::string dir;
        {
          std::unique_lock lock(mutex);
          if (next == queue.size()) {
            if (busy == 0) return;
            lock.unlock();
            std::this_thread::yield();
            continue;
          }
          dir = queue[next++];
          ++busy;
        }
        std::optional<Search> found = SearchAll(fs_, dir, true);
        std::lock_guard lock(mutex);
        --busy;
        if (found) {
          for (const auto& [name, entry] : *found) {
            if (name != "." && name != ".." && (entry.attributes.value_or(0) & kDir) != 0) {
              queue.push_back(dir + name + "\\");
            }
          }
        }
        searched[dir] = std::move(found);
      }
    };
    fs_.BeginWalk(root_);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(work);
    for (std::thread& thread : pool) thread.join();
    fs_.EndWalk();
    return searched;
  };

  DWORD handles_before = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &handles_before));
  const auto one = walk(1);
  ASSERT_EQ(one.size(), 43u);
  for (const auto& [dir, found] : one) EXPECT_TRUE(found) << dir;
  EXPECT_EQ(one.at(root_ + "a5\\b5\\").value_or(Search{})["f7"].length, 17);
  for (int round = 0; round < 5; ++round) EXPECT_EQ(walk(4), one) << "round " << round;
  DWORD handles_after = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &handles_after));
  EXPECT_EQ(handles_after, handles_before);
}

TEST(Win32LongPathTest, GivesTheFormThatTakesAnyLength) {
  EXPECT_EQ(Win32LongPath("C:\\Work\\"), L"\\\\?\\C:\\Work\\");
  EXPECT_EQ(Win32LongPath("c:\\"), L"\\\\?\\c:\\");
  EXPECT_EQ(Win32LongPath("\\\\server\\share\\x"), L"\\\\?\\UNC\\server\\share\\x");
  EXPECT_EQ(Win32LongPath("\\\\?\\C:\\a\\..\\b"), L"\\\\?\\C:\\a\\..\\b");
  EXPECT_EQ(Win32LongPath("C:\\a\\..\\b\\.\\c"), L"\\\\?\\C:\\b\\c");
  EXPECT_EQ(Win32LongPath("C:/a/b"), L"\\\\?\\C:\\a\\b");
  // A name that is not valid UTF-16 reaches the system unchanged.
  EXPECT_EQ(Win32LongPath("C:\\odd\xED\xA0\x80"), std::wstring(L"\\\\?\\C:\\odd") + L'\xD800');
  // Rooted on the current drive: "\" alone is that drive's top directory.
  const std::wstring top = Win32LongPath("\\");
  ASSERT_EQ(top.size(), 7u);
  EXPECT_EQ(top.substr(0, 4), L"\\\\?\\");
  EXPECT_EQ(top.substr(5), L":\\");
}

}  // namespace
}  // namespace ledgerly
