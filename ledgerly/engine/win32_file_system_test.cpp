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
#include <set>
#include <string>
#include <vector>

#include "fake_listing_window.h"
#include "listing.h"
#include "wtf8.h"

namespace ledgerly {
namespace {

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

  void TearDown() override { RemoveTree(root_); }

  static std::wstring Long(const std::string& path) { return Win32LongPath(path); }

  // Removes `dir` (ending in '\') and what it holds; links are removed, never followed.
  static void RemoveTree(const std::string& dir) {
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
          RemoveDirectoryW(path.c_str());
        } else {
          DeleteFileW(path.c_str());
        }
      } while (FindNextFileW(find, &data));
      FindClose(find);
    }
    RemoveDirectoryW(Long(dir).c_str());
  }

  void MakeDir(const std::string& rel) {
    ASSERT_TRUE(CreateDirectoryW(Long(root_ + rel).c_str(), nullptr)) << rel;
  }

  void MakeFile(const std::string& rel, std::size_t length, DWORD attributes = 0) {
    HANDLE file = CreateFileW(Long(root_ + rel).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << rel << " error " << GetLastError();
    const std::string bytes(length, 'x');
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(length), &written, nullptr));
    CloseHandle(file);
    if (attributes != 0) {
      ASSERT_TRUE(SetFileAttributesW(Long(root_ + rel).c_str(), attributes));
    }
  }

  // Every name one search of `rel` gives, in order.
  std::vector<std::string> Names(const std::string& rel) {
    std::vector<std::string> names;
    std::string name;
    for (bool found = fs_.StartSearch(root_ + rel, &name); found; found = fs_.NextName(&name)) {
      names.push_back(name);
    }
    return names;
  }

  // The whole listing of the tree, every batch, subdirectories scanned and lines sorted.
  std::u16string List(bool sizes) {
    FakeListingWindow window;
    window.Check(Option::kExtension);
    window.Check(Option::kSubDirs);
    window.Check(Option::kSort);
    window.Check(Option::kFileSize, sizes);
    Listing listing(fs_, window);
    listing.sLastPath = root_;
    listing.RefreshListing();
    std::u16string text = window.text();
    while (listing.colPending != nullptr) {
      listing.ShowNextBatch();
      text += window.text();
    }
    return text;
  }

  std::string root_;  // ends in '\'
  Win32FileSystem fs_;
};

TEST_F(Win32FileSystemTest, SearchGivesDotsHiddenAndSystemEntriesWithTheirKindAndLength) {
  MakeDir("sub");
  MakeFile("plain.txt", 5);
  MakeFile("hidden.txt", 7, FILE_ATTRIBUTE_HIDDEN);
  MakeFile("system.sys", 11, FILE_ATTRIBUTE_SYSTEM);

  std::multiset<std::string> names;
  std::string name;
  for (bool found = fs_.StartSearch(root_, &name); found; found = fs_.NextName(&name)) {
    names.insert(name);
    // Asked about the name just given: answered from the search's own data, and it agrees
    // with what the system says of the entry on its own.
    const auto attributes = fs_.Attributes(root_ + name);
    ASSERT_TRUE(attributes.has_value()) << name;
    const DWORD own = GetFileAttributesW(Long(root_ + name).c_str());
    EXPECT_EQ(*attributes, own) << name;
    const bool is_dir = name == "." || name == ".." || name == "sub";
    EXPECT_EQ((*attributes & kDirectoryAttribute) != 0, is_dir) << name;
    if (is_dir) {
      EXPECT_FALSE(fs_.FileLength(root_ + name)) << name;
    }
  }
  EXPECT_EQ(names, (std::multiset<std::string>{".", "..", "sub", "plain.txt", "hidden.txt",
                                               "system.sys"}));

  EXPECT_EQ(fs_.FileLength(root_ + "hidden.txt"), 7);  // asked after the search ended
  EXPECT_EQ(fs_.Attributes(root_ + "hidden.txt").value_or(0) & FILE_ATTRIBUTE_HIDDEN,
            FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(fs_.FileLength(root_ + "system.sys"), 11);
  EXPECT_FALSE(fs_.FileLength(root_ + "sub\\"));
  EXPECT_FALSE(fs_.FileLength(root_ + "missing"));
  EXPECT_FALSE(fs_.Attributes(root_ + "missing"));

  EXPECT_EQ(List(true), u"hidden.txt - 7\r\nplain.txt - 5\r\nsub\\\r\nsystem.sys - 11\r\n");
}

TEST_F(Win32FileSystemTest, DirectoriesThatCannotBeSearchedGiveNoName) {
  MakeFile("file", 1);
  std::string name = "untouched";
  EXPECT_FALSE(fs_.StartSearch(root_ + "missing\\", &name));
  EXPECT_FALSE(fs_.StartSearch(root_ + "file\\", &name));
  EXPECT_EQ(name, "untouched");
  EXPECT_FALSE(fs_.NextName(&name));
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

  const std::u16string text = List(true);
  const std::u16string deep_line = Utf16FromWtf8(rel) + u"deep.txt - 3\r\n";
  EXPECT_NE(text.find(deep_line), std::u16string::npos) << Wtf8FromUtf16(text);
  EXPECT_EQ(fs_.FileLength(root_ + rel + "deep.txt"), 3);
  EXPECT_EQ(fs_.Attributes(root_ + rel), kDirectoryAttribute);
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

  EXPECT_EQ(fs_.FileLength(root_ + "sparse.bin"), 3LL << 30);
  EXPECT_EQ(List(true), u"sparse.bin - 3,221,225,472\r\n");
}

// A name holding an unpaired surrogate, as NTFS allows: searched into, shown as U+FFFD.
TEST_F(Win32FileSystemTest, NameWithAnUnpairedSurrogateIsWalkedAndShownAsReplacement) {
  const std::u16string dir_units = u"odd\xD800" u"dir";
  const std::string dir = Wtf8FromUtf16(dir_units);
  if (!CreateDirectoryW(Long(root_ + dir).c_str(), nullptr)) {
    GTEST_SKIP() << "this file system takes no unpaired surrogate in a name (error "
                 << GetLastError() << ")";
  }
  // The name may come back changed: then it cannot be searched with the bytes we gave.
  const std::vector<std::string> names = Names("");
  bool kept = false;
  for (const std::string& name : names) kept = kept || name == dir;
  if (!kept) {
    GTEST_SKIP() << "this file system stores an unpaired surrogate as something else";
  }
  MakeFile(dir + "\\inner.txt", 2);
  EXPECT_EQ(List(true), u"odd\uFFFDdir\\\r\nodd\uFFFDdir\\inner.txt - 2\r\n");
}

// A reparse point standing for a directory: made here as a junction back to the root.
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
  put16(4, buffer.size() - 8);                        // ReparseDataLength
  put16(8, 0);                                        // SubstituteNameOffset
  put16(10, name_bytes);                              // SubstituteNameLength
  put16(12, name_bytes + sizeof(wchar_t));            // PrintNameOffset
  put16(14, 0);                                       // PrintNameLength
  std::memcpy(buffer.data() + 16, target_nt_path.data(), name_bytes);
  DWORD returned = 0;
  const bool made = DeviceIoControl(dir, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), nullptr, 0, &returned,
                                    nullptr);
  CloseHandle(dir);
  if (!made) RemoveDirectoryW(link.c_str());
  return made;
}

TEST_F(Win32FileSystemTest, JunctionLoopIsOneEntryNeverFollowed) {
  MakeDir("sub");
  MakeFile("sub\\a.txt", 1);
  // The NT form of the root: \??\C:\...\ (the \\?\ prefix written the kernel's way).
  std::wstring target = Long(root_);
  target.replace(0, 4, L"\\??\\");
  if (!MakeJunction(Long(root_ + "sub\\loop"), target)) {
    GTEST_SKIP() << "this system makes no junction (FSCTL_SET_REPARSE_POINT error "
                 << GetLastError() << ")";
  }
  const auto attributes = fs_.Attributes(root_ + "sub\\loop");
  ASSERT_TRUE(attributes);
  EXPECT_EQ(*attributes & kDirectoryAttribute, 0u);
  EXPECT_FALSE(fs_.FileLength(root_ + "sub\\loop"));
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

  for (const char* link : {"file-link", "dir-link", "dangling"}) {
    const auto attributes = fs_.Attributes(root_ + link);
    ASSERT_TRUE(attributes) << link;
    EXPECT_EQ(*attributes & kDirectoryAttribute, 0u) << link;
  }
  EXPECT_EQ(fs_.FileLength(root_ + "file-link"), 9);
  EXPECT_FALSE(fs_.FileLength(root_ + "dir-link"));
  EXPECT_FALSE(fs_.FileLength(root_ + "dangling"));
  EXPECT_EQ(List(true),
            u"dangling\r\ndir-link\r\ndir\\\r\ndir\\inside.txt - 4\r\nfile-link - 9\r\n"
            u"target.txt - 9\r\n");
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
