// The Win32 frmMain with folders from outside and Save Listing As, in the process: where the
// lists stand after a command line (a quoted drive root among them), a WM_DROPFILES of files
// and folders, and File > Save Listing As before Exit, greyed until a listing is shown.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frm_main.h"
#include "manual_ticks.h"
#include "resource_ids.h"
#include "win32_file_system.h"

namespace ledgerly {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder tree and registry key, both wiped before and after, so no run sees
// another's files or saved options.
class FrmMainFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test processes apart; remove_all first clears anything a
    // crashed run with the same id left behind.
    root_ = fs::temp_directory_path() / (L"ledgerly-files-test-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(root_);
    for (const wchar_t* folder : {L"prog", L"photos 2024", L"other"}) fs::create_directories(root_ / folder);
    std::ofstream(root_ / L"prog" / L"p.txt");
    std::ofstream(root_ / L"photos 2024" / L"a.jpg");
    std::ofstream(root_ / L"other" / L"o.txt");
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    environment_.file_system = &file_system_;
    environment_.ticks = &ticks_;
    // Both start folders are prog, so a fresh form opens on prog and its first tick lists only
    // p.txt.
    environment_.program_dir = environment_.working_dir = (root_ / L"prog").wstring();
    environment_.drive_items = {u"c:", u"z:"};
    environment_.settings_key = kKey;
    ticks_.Set(5'000'000);
  }
  void TearDown() override {
    fs::remove_all(root_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  }

  static std::wstring Listing(frmMain& form) {
    HWND text = GetDlgItem(form.hwnd(), IDC_TXT_MAIN);
    // One more character than the length leaves room for the null GetWindowTextW writes; the
    // resize then keeps only the count it reports copying.
    std::wstring listing(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
    listing.resize(static_cast<std::size_t>(GetWindowTextW(text, listing.data(), static_cast<int>(listing.size()))));
    return listing;
  }
  static bool SaveOffered(frmMain& form) {
    // Save is offered when the item's MF_GRAYED bit is clear.
    return (GetMenuState(GetMenu(form.hwnd()), IDM_SAVE_LISTING_AS, MF_BYCOMMAND) & MF_GRAYED) == 0;
  }
  // Handles the window's messages until no listing runs (a listing runs beside the window).
  static bool Listed(frmMain& form) {
    // At most 1000 rounds with a 5 ms sleep each (about 5 seconds). Messages go through
    // PreTranslate first, as in the form's message loop, so keys reach the form's own handling.
    for (int i = 0; i < 1000 && form.listing_running(); ++i) {
      MSG message{};
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (form.PreTranslate(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      Sleep(5);
    }
    return !form.listing_running();
  }
  static void Tick(frmMain& form) {
    // The timer message is sent directly, so a test never waits for the real timer.
    SendMessageW(form.hwnd(), WM_TIMER, IDT_TMR_MAIN, 0);
    EXPECT_TRUE(Listed(form));
  }
  // What the shell sends when `paths` are dropped: the form frees the memory.
  static void DropFiles(frmMain& form, const std::vector<std::wstring>& paths) {
    std::wstring names;
    // Each path ends in its own null and one more null ends the list, the layout DROPFILES expects
    // after pFiles.
    for (const std::wstring& path : paths) names += path + L'\0';
    names += L'\0';
    // GHND gives moveable, zeroed memory, so the drop point and fNC stay zero.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the block to the name list, which sits right after
    // the structure.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    // The memory is not freed here: the form's handler passes it to DragFinish.
    SendMessageW(form.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    EXPECT_TRUE(Listed(form));
  }

  static constexpr const wchar_t* kKey = L"Software\\LedgerlyFilesTest";
  fs::path root_;
  Win32FileSystem file_system_;
  testing::ManualTicks ticks_;
  WindowEnvironment environment_;
};

TEST_F(FrmMainFilesTest, AFolderOrAFileOnTheCommandLineOpensItsFolderAndTheFirstTickListsIt) {
  const std::wstring photos = (root_ / L"photos 2024").wstring();
  // A folder, a file inside it, and a path with "." and ".." and a trailing backslash must all end
  // on the same folder.
  for (const std::wstring& argument : {photos, photos + L"\\a.jpg", photos + L"\\.\\..\\photos 2024\\"}) {
    frmMain form(environment_);
    ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
    form.OpenFromCommandLine(argument);
    EXPECT_EQ(form.DirPath(), photos);
    EXPECT_FALSE(SaveOffered(form)) << "no listing yet";
    Tick(form);
    EXPECT_EQ(Listing(form), L"a.jpg\r\n");
    EXPECT_TRUE(SaveOffered(form));
  }
}

TEST_F(FrmMainFilesTest, AQuotedDriveRootArrivingAsDriveColonQuoteIsThatRoot) {
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  // The test needs the temporary folder on a lettered drive: the first two characters are the
  // letter and the colon.
  const std::wstring drive = root_.wstring().substr(0, 2);  // "C:"
  // OpenFromCommandLine turns the trailing quote back into a backslash, so the list shows that
  // drive's three-character root.
  form.OpenFromCommandLine(drive + L"\"");
  EXPECT_EQ(form.DirPath().size(), 3u);
  EXPECT_EQ(form.DirPath().substr(1), L":\\");
}

TEST_F(FrmMainFilesTest, DroppedItemsOpenTheFirstFolderAtOnceAndAMissingPathChangesNothing) {
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  Tick(form);
  ASSERT_EQ(Listing(form), L"p.txt\r\n");
  // A path that does not exist leaves the folder and the listing as they were.
  DropFiles(form, {(root_ / L"gone").wstring()});
  EXPECT_EQ(Listing(form), L"p.txt\r\n");
  // Within the watcher's hold-off: the drop lists at once itself.
  DropFiles(form, {(root_ / L"other" / L"o.txt").wstring(), (root_ / L"photos 2024").wstring()});
  EXPECT_EQ(form.DirPath(), (root_ / L"photos 2024").wstring());
  EXPECT_EQ(Listing(form), L"a.jpg\r\n");
  // A file dropped alone opens the folder it is in.
  DropFiles(form, {(root_ / L"other" / L"o.txt").wstring()});
  EXPECT_EQ(Listing(form), L"o.txt\r\n");
}

TEST_F(FrmMainFilesTest, SaveListingAsStandsBeforeExitWithItsShortcut) {
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  HMENU file = GetSubMenu(GetMenu(form.hwnd()), 0);
  // Exactly two items, so nothing else stands between Save Listing As and Exit.
  ASSERT_EQ(GetMenuItemCount(file), 2);
  wchar_t text[64] = {};
  GetMenuStringW(file, 0, text, 64, MF_BYPOSITION);
  // The tab splits the item's text from the shortcut text the menu shows at its right.
  EXPECT_EQ(std::wstring(text), L"Save Listing &As\u2026\tCtrl+S");
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(IDM_SAVE_LISTING_AS));
  EXPECT_EQ(GetMenuItemID(file, 1), static_cast<UINT>(IDM_EXIT));
}

}  // namespace
}  // namespace ledgerly
