#include "folder_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "win32_file_system.h"

namespace ledgerly {
namespace {

namespace fs = std::filesystem;

// A setting of the path the list is on reads nothing: a folder made meanwhile shows only
// once the list has moved away and back.
TEST(FolderList, SettingThePathItIsOnReadsNothing) {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  const fs::path root =
      fs::path(temp) / (L"ledgerly-folder-list-test-" + std::to_wstring(GetCurrentProcessId()));
  fs::remove_all(root);
  fs::create_directories(root / L"one");

  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  Win32FileSystem file_system;
  FolderList list;
  ASSERT_NE(list.Create(parent, 1, GetModuleHandleW(nullptr), file_system), nullptr);
  auto rows = [&] { return SendMessageW(list.hwnd(), LB_GETCOUNT, 0, 0); };

  ASSERT_TRUE(list.SetPath(root.wstring()));
  const LRESULT before = rows();
  fs::create_directories(root / L"two");
  EXPECT_TRUE(list.SetPath(root.wstring()));
  EXPECT_TRUE(list.SetPath((root / L".").wstring()));  // the same folder, written otherwise
  EXPECT_EQ(rows(), before);
  ASSERT_TRUE(list.SetPath((root / L"one").wstring()));
  ASSERT_TRUE(list.SetPath(root.wstring()));
  EXPECT_EQ(rows(), before + 1);

  DestroyWindow(parent);
  fs::remove_all(root);
}

}  // namespace
}  // namespace ledgerly
