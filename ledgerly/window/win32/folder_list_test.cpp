#include "folder_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forwarding_file_system.h"

namespace ledgerly {
namespace {

namespace fs = std::filesystem;

// The real file system, which keeps the folders whose subfolders were read.
class RecordingFileSystem : public ForwardingFileSystem {
 public:
  std::vector<std::string> read;

  bool ReadSubfolders(const std::string& dir_path, std::vector<std::string>* names) override {
    read.push_back(dir_path);
    return real_.ReadSubfolders(dir_path, names);
  }
};

// A list on folders of its own below the temporary folder: root holds "one" and "two", and
// "one" holds "deeper".
class FolderListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    root_ = fs::path(temp) / (L"ledgerly-folder-list-test-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(root_);
    fs::create_directories(root_ / L"one" / L"deeper");
    fs::create_directories(root_ / L"two");
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(list_.Create(parent_, 1, GetModuleHandleW(nullptr), file_system_), nullptr);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    fs::remove_all(root_);
  }

  LRESULT Rows() const { return SendMessageW(list_.hwnd(), LB_GETCOUNT, 0, 0); }
  std::wstring Row(LRESULT index) const {
    std::wstring text(static_cast<std::size_t>(SendMessageW(list_.hwnd(), LB_GETTEXTLEN, index, 0)), L'\0');
    SendMessageW(list_.hwnd(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text;
  }
  // The window's idle turns for `ms` milliseconds.
  static void RunIdle(ULONGLONG ms) {
    const ULONGLONG until = GetTickCount64() + ms;
    MSG message;
    while (GetTickCount64() < until) {
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      Sleep(5);
    }
  }

  fs::path root_;
  HWND parent_ = nullptr;
  RecordingFileSystem file_system_;
  FolderList list_;
};

// Moving reads nothing yet: the rows of the path show at once, its subfolders once the
// window has shown and is idle, and a folder passed through on the way is never read.
TEST_F(FolderListTest, SubfoldersAreReadWhenTheShownWindowIsIdleAndOnlyForTheFolderItEndsOn) {
  ASSERT_TRUE(list_.SetPath((root_ / L"one").wstring()));
  ASSERT_TRUE(list_.SetPath(root_.wstring()));
  const LRESULT path_rows = Rows();
  EXPECT_EQ(Row(path_rows - 1), root_.filename().wstring());
  RunIdle(300);
  EXPECT_TRUE(file_system_.read.empty()) << "read before the window showed";
  ShowWindow(parent_, SW_SHOWNOACTIVATE);
  RunIdle(1000);
  ASSERT_EQ(file_system_.read.size(), 1u);
  EXPECT_EQ(Rows(), path_rows + 2);
  EXPECT_EQ(Row(path_rows), L"one");
  EXPECT_EQ(Row(path_rows + 1), L"two");
  // The highlight stays on the folder the list is on.
  EXPECT_EQ(SendMessageW(list_.hwnd(), LB_GETCURSEL, 0, 0), path_rows - 1);
  EXPECT_EQ(list_.SelectedRowPath(), list_.Path());
  EXPECT_FALSE(list_.ReadPendingSubfolders());  // nothing more to read
}

// A setting of the path the list is on reads nothing: a folder made meanwhile shows only
// once the list has moved away and back.
TEST_F(FolderListTest, SettingThePathItIsOnReadsNothing) {
  ASSERT_TRUE(list_.SetPath(root_.wstring()));
  EXPECT_TRUE(list_.ReadPendingSubfolders());
  const LRESULT before = Rows();
  fs::create_directories(root_ / L"three");
  EXPECT_TRUE(list_.SetPath(root_.wstring()));
  EXPECT_TRUE(list_.SetPath((root_ / L".").wstring()));  // the same folder, written otherwise
  EXPECT_FALSE(list_.ReadPendingSubfolders());
  EXPECT_EQ(Rows(), before);
  ASSERT_TRUE(list_.SetPath((root_ / L"one").wstring()));
  ASSERT_TRUE(list_.SetPath(root_.wstring()));
  EXPECT_TRUE(list_.ReadPendingSubfolders());
  EXPECT_EQ(Rows(), before + 1);
}

TEST_F(FolderListTest, AFolderThatCannotBeOpenedLeavesTheListWhereItWas) {
  ASSERT_TRUE(list_.SetPath(root_.wstring()));
  for (const fs::path& path : {root_ / L"gone", root_ / L"one" / L"..." / L"x"}) {
    EXPECT_FALSE(list_.SetPath(path.wstring()));
  }
  std::ofstream(root_ / L"file.txt").put('x');
  EXPECT_FALSE(list_.SetPath((root_ / L"file.txt").wstring()));
  EXPECT_EQ(list_.Path(), root_.wstring());
}

}  // namespace
}  // namespace ledgerly
