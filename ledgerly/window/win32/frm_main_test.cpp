#include "frm_main.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "forwarding_file_system.h"
#include "manual_ticks.h"
#include "resource_ids.h"
#include "search_gate.h"
#include "win32_file_system.h"

namespace ledgerly {
namespace {

namespace fs = std::filesystem;
using testing::ManualTicks;

// The real file system, with one failure to order: the next question for the separator, the
// first thing a listing asks outside the stages that look after their own failures, runs
// out of memory.
class FailingFileSystem : public ForwardingFileSystem {
 public:
  mutable bool fail_next = false;

  char Separator() const override {
    if (fail_next) {
      fail_next = false;
      throw std::bad_alloc();
    }
    return real_.Separator();
  }
};

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The drive letter as the list gives it keeps the case it was asked with ("z:" gives "z:\").
std::wstring DriveLetterOf(const std::wstring& path) {
  std::wstring drive = path.substr(0, 3);
  for (wchar_t& c : drive) c = static_cast<wchar_t>(towlower(c));
  return drive;
}

// The text lblInfo's tooltip gives, asked of the tooltip window the form owns, as a program
// that looks at the window would ask it.
std::wstring InfoTooltipText(HWND form, HWND label) {
  struct Search {
    HWND owner;
    HWND tooltip = nullptr;
  } search{form};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM l) {
        auto* s = reinterpret_cast<Search*>(l);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(window, GW_OWNER) == s->owner) {
          s->tooltip = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (!search.tooltip) return L"(no tooltip)";
  wchar_t text[512] = {};
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(label);
  tool.lpszText = text;
  SendMessageW(search.tooltip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
  return text;
}

void PutOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

std::wstring ClipboardText() {
  if (!OpenClipboard(nullptr)) return L"(clipboard busy)";
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// Another program's hold on the clipboard: a thread of its own opens it and lets it go when
// told to, or after `hold_ms`.
class ClipboardHolder {
 public:
  explicit ClipboardHolder(DWORD hold_ms) : hold_ms_(hold_ms) {
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    opened_ = opened;
    thread_ = CreateThread(nullptr, 0, &ClipboardHolder::Hold, this, 0, nullptr);
    WaitForSingleObject(opened, 5000);
    CloseHandle(opened);
  }
  ~ClipboardHolder() {
    SetEvent(release_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(release_);
  }
  bool held() const { return held_; }

 private:
  static DWORD WINAPI Hold(void* self) {
    auto* holder = static_cast<ClipboardHolder*>(self);
    holder->held_ = OpenClipboard(nullptr) != 0;
    SetEvent(holder->opened_);
    WaitForSingleObject(holder->release_, holder->hold_ms_);
    if (holder->held_) CloseClipboard();
    return 0;
  }
  DWORD hold_ms_;
  HANDLE release_;
  HANDLE opened_;
  HANDLE thread_;
  bool held_ = false;
};

// The form over folders of its own below the temporary folder (on c:), its options under a
// registry key of its own in the test run's private prefix. The process's current directory
// is put back after each test.
class FrmMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    root_ = fs::path(temp) / (L"ledgerly-form-test-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(root_);
    fs::create_directories(root_ / L"prog" / L"sub");
    fs::create_directories(root_ / L"work");
    std::ofstream(root_ / L"prog" / L"a.txt").put('x');
    std::ofstream(root_ / L"prog" / L"b.txt");
    saved_dir_ = fs::current_path();
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);

    environment_.file_system = &file_system_;
    environment_.ticks = &ticks_;
    environment_.program_dir = (root_ / L"prog").wstring();
    environment_.working_dir = saved_dir_.wstring();
    environment_.drive_items = {u"c:", u"z:"};
    environment_.settings_key = kKey;
  }
  void TearDown() override {
    gate_.Release();
    fs::current_path(saved_dir_);
    fs::remove_all(root_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  }

  static HWND Control(frmMain& form, int id) { return GetDlgItem(form.hwnd(), id); }
  static std::wstring Listing(frmMain& form) { return WindowText(Control(form, IDC_TXT_MAIN)); }
  static LRESULT SelectedDrive(frmMain& form) {
    return SendMessageW(Control(form, IDC_DRIVE_MAIN), CB_GETCURSEL, 0, 0);
  }
  // A drive chosen as the user chooses one: the selection moves, and the list says so.
  static void ChooseDrive(frmMain& form, int index) {
    HWND drives = Control(form, IDC_DRIVE_MAIN);
    SendMessageW(drives, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_DRIVE_MAIN, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(drives));
  }
  static void Command(frmMain& form, int id) {
    SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  }
  static void Tick(frmMain& form) { SendMessageW(form.hwnd(), WM_TIMER, IDT_TMR_MAIN, 0); }
  // Handles the window's messages until the running listing is shown.
  static bool Listed(frmMain& form) {
    for (int i = 0; i < 1000; ++i) {
      MSG message{};
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (form.PreTranslate(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      if (!form.listing_running()) return true;
      Sleep(5);
    }
    return false;
  }
  // Each listing's own file system passes this gate before every search.
  void GateListings() {
    environment_.new_file_system = [this] {
      return std::make_unique<testing::GatedFileSystem<Win32FileSystem>>(gate_);
    };
  }
  // The program's folder becomes one of `files` files whose lines are 100 characters, named
  // from "1000nnn..." on, so that 413 lines make a batch.
  void StartInFolderOfLongNames(int files) {
    const fs::path many = root_ / L"many";
    fs::create_directories(many);
    for (int i = 0; i < files; ++i) {
      std::ofstream(many / (std::to_wstring(1000 + i) + std::wstring(94, L'n')));
    }
    environment_.program_dir = many.wstring();
  }

  static constexpr const wchar_t* kKey = L"Software\\LedgerlyFormTest";
  fs::path root_;
  fs::path saved_dir_;
  FailingFileSystem file_system_;
  ManualTicks ticks_;
  testing::SearchGate gate_;
  WindowEnvironment environment_;
};

TEST_F(FrmMainTest, AToggleBeforeTheFirstTickListsTheFolderShown) {
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  EXPECT_EQ(form.DirPath(), environment_.program_dir);
  Command(form, IDM_FILE_SIZE);
  ASSERT_TRUE(Listed(form));
  EXPECT_EQ(Listing(form), L"a.txt - 1\r\nb.txt - 0\r\n");
  // The watcher has it recorded: its first tick lists nothing again.
  SetWindowTextW(Control(form, IDC_TXT_MAIN), L"untouched");
  ticks_.Advance(5000);
  Tick(form);
  ASSERT_TRUE(Listed(form));
  EXPECT_EQ(Listing(form), L"untouched");
}

TEST_F(FrmMainTest, RunningOutOfMemoryInAListingLeavesTheWindowWorking) {
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  Tick(form);
  ASSERT_TRUE(Listed(form));
  ASSERT_EQ(Listing(form), L"a.txt\r\nb.txt\r\n");
  file_system_.fail_next = true;
  Command(form, IDM_FILE_SIZE);  // the failure is met inside the window procedure
  ASSERT_TRUE(Listed(form));
  EXPECT_FALSE(file_system_.fail_next);
  EXPECT_NE(WindowText(Control(form, IDC_LBL_INFO)), L"Working...");
  EXPECT_NE(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  Command(form, IDM_EXTENSION);
  ASSERT_TRUE(Listed(form));
  EXPECT_EQ(Listing(form), L"a - 1\r\nb - 0\r\n");
}

// A double-click on the label is one click: its second press comes as STN_DBLCLK, which
// shows no batch of its own.
TEST_F(FrmMainTest, ADoubleClickOnTheLabelShowsTheNextBatchOnly) {
  StartInFolderOfLongNames(900);  // three batches
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  Tick(form);
  ASSERT_TRUE(Listed(form));
  ASSERT_EQ(Listing(form).substr(0, 4), L"1000");
  HWND label = Control(form, IDC_LBL_INFO);
  for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    SendMessageW(label, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(4, 4));
  }
  EXPECT_EQ(Listing(form).substr(0, 4), L"1413");  // the second batch, not the third
  EXPECT_EQ(WindowText(label), L"More files.  Click here to show next batch.");
}

// The pointer over lblInfo is the hand while a next batch exists, and only then. Read here in
// the form's own process: under Wine a pointer handle means nothing in another process.
TEST_F(FrmMainTest, ThePointerOverTheLabelIsTheHandAndTheMenuOffersTheNextBatchWhileOneExists) {
  StartInFolderOfLongNames(600);  // two batches
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  HWND label = Control(form, IDC_LBL_INFO);
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  auto pointer_over = [&](HWND control) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SendMessageW(form.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  EXPECT_NE(pointer_over(label), hand) << "before any listing";
  Tick(form);
  ASSERT_TRUE(Listed(form));
  EXPECT_EQ(pointer_over(label), hand) << "first of two batches";
  const auto next_offered = [&] {
    return (GetMenuState(GetMenu(form.hwnd()), IDM_NEXT_BATCH, MF_BYCOMMAND) & MF_GRAYED) == 0;
  };
  EXPECT_TRUE(next_offered());
  EXPECT_NE(pointer_over(Control(form, IDC_TXT_MAIN)), hand) << "over the text box";
  SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_LBL_INFO, STN_CLICKED),
               reinterpret_cast<LPARAM>(label));
  ASSERT_EQ(Listing(form).substr(0, 4), L"1413");
  EXPECT_NE(pointer_over(label), hand) << "the last batch";
  EXPECT_FALSE(next_offered());
}

TEST_F(FrmMainTest, NoReadableStartFolderOpensTheFirstReadableDriveAtItsRoot) {
  environment_.working_dir = (root_ / L"gone").wstring();
  environment_.program_dir = (root_ / L"gone too").wstring();
  environment_.drive_items = {u"q:", u"c: [SYSTEM]", u"z:"};  // no q:, and no start drive
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  EXPECT_EQ(DriveLetterOf(form.DirPath()), L"c:\\");
  EXPECT_EQ(form.DirPath().size(), 3u);
  EXPECT_EQ(SelectedDrive(form), 1);
}

TEST_F(FrmMainTest, ADriveOpensOnTheCurrentDirectoryWindowsKeepsForIt) {
  fs::current_path(root_ / L"work");
  environment_.working_dir = (root_ / L"work").wstring();
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  ASSERT_EQ(form.DirPath(), environment_.program_dir);
  ChooseDrive(form, 1);
  EXPECT_EQ(DriveLetterOf(form.DirPath()), L"z:\\");
  // Back on c: the list is on the process's current directory, which is c:'s, not on the
  // folder it last showed there.
  ChooseDrive(form, 0);
  EXPECT_EQ(form.DirPath(), (root_ / L"work").wstring());
}

// Windows takes a drive's current directory from the "=Z:" variable of the environment, which
// whoever started the program may have set to a folder elsewhere: z: then opens at its root.
TEST_F(FrmMainTest, ADriveWhoseCurrentDirectoryIsOnAnotherDriveOpensAtItsRoot) {
  fs::current_path(root_ / L"work");  // on c:, so z: is not the process's own drive
  ASSERT_TRUE(fs::is_directory(fs::path(L"Z:\\tmp")));
  struct Case {
    std::wstring current;   // "=Z:"
    std::wstring expected;  // where z: opens, lower-cased
  };
  const Case cases[] = {
      {(root_ / L"work").wstring(), L"z:\\"},
      {L"\\\\server\\share\\folder", L"z:\\"},
      {L"Z:\\tmp", L"z:\\tmp"},  // a directory of its own drive stays its current one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    ASSERT_TRUE(SetEnvironmentVariableW(L"=Z:", c.current.c_str()));
    frmMain form(environment_);
    ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
    ChooseDrive(form, 1);
    std::wstring shown = form.DirPath();
    for (wchar_t& ch : shown) ch = static_cast<wchar_t>(towlower(ch));
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(SelectedDrive(form), 1);
  }
  SetEnvironmentVariableW(L"=Z:", nullptr);
}

// Copy and Copy Whole Listing try a clipboard that another program holds again for a short
// while; one that stays busy copies nothing and lblInfo's tooltip says why.
TEST_F(FrmMainTest, ABusyClipboardIsTriedAgainAndThenReportedInTheTooltip) {
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  Tick(form);
  ASSERT_TRUE(Listed(form));
  ASSERT_EQ(Listing(form), L"a.txt\r\nb.txt\r\n");
  HWND label = Control(form, IDC_LBL_INFO);
  const std::wstring listed = InfoTooltipText(form.hwnd(), label);
  ASSERT_EQ(listed.substr(0, 12), L"Batch 1 of 1");
  const std::wstring busy = L"The clipboard is busy in another program; nothing was copied.";
  for (const int command : {IDM_COPY, IDM_COPY_WHOLE_LISTING}) {
    SCOPED_TRACE(command);
    PutOnClipboard(L"before");
    {
      ClipboardHolder holder(INFINITE);
      ASSERT_TRUE(holder.held());
      Command(form, command);
      EXPECT_EQ(InfoTooltipText(form.hwnd(), label), busy);
    }
    EXPECT_EQ(ClipboardText(), L"before");
    {
      // Let go a moment after the command asks: a later attempt takes it.
      ClipboardHolder holder(30);
      ASSERT_TRUE(holder.held());
      Command(form, command);
    }
    EXPECT_EQ(ClipboardText(), L"a.txt\r\nb.txt\r\n");
  }
}

TEST_F(FrmMainTest, StepsThroughTheDriveListPastADriveThatCannotBeRead) {
  environment_.drive_items = {u"c:", u"q:", u"z:"};  // q: does not exist
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  ASSERT_EQ(SelectedDrive(form), 0);
  HWND drives = Control(form, IDC_DRIVE_MAIN);
  SendMessageW(drives, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SelectedDrive(form), 1);
  EXPECT_EQ(form.DirPath(), environment_.program_dir);  // the list stays where it was
  SendMessageW(drives, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SelectedDrive(form), 2);
  EXPECT_EQ(DriveLetterOf(form.DirPath()), L"z:\\");
}

// While a listing runs the window answers at once, draws its progress over the empty box
// (no part of the text), offers Stop Listing, and Esc stops it: what was listed so far is
// the listing.
TEST_F(FrmMainTest, AListingRunsBesideTheWindowAndEscapeStopsIt) {
  for (int i = 0; i < 20; ++i) fs::create_directories(root_ / L"prog" / L"sub" / std::to_wstring(i));
  GateListings();
  frmMain form(environment_);
  ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
  gate_.HoldNext(3);
  Command(form, IDM_SUB_DIRS);
  ASSERT_TRUE(gate_.WaitHolding());
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(form.hwnd(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &answer), 0);
  EXPECT_EQ(WindowText(Control(form, IDC_LBL_INFO)), L"Working...");
  EXPECT_EQ(Listing(form), L"");
  const auto stop_offered = [&] {
    return (GetMenuState(GetMenu(form.hwnd()), IDM_STOP_LISTING, MF_BYCOMMAND) & MF_GRAYED) == 0;
  };
  EXPECT_TRUE(stop_offered());

  // Esc, through the window's keys as the message loop hands them on.
  MSG escape{Control(form, IDC_TXT_MAIN), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(form.PreTranslate(&escape));
  gate_.Release();
  ASSERT_TRUE(Listed(form));
  EXPECT_FALSE(stop_offered());
  const std::wstring stopped = Listing(form);
  EXPECT_NE(stopped.find(L"a.txt"), std::wstring::npos);
  EXPECT_LT(std::count(stopped.begin(), stopped.end(), L'\n'), 23);
  EXPECT_EQ(WindowText(Control(form, IDC_LBL_INFO)), L"");

  // The same listing to its end is whole.
  Command(form, IDM_SORT);
  ASSERT_TRUE(Listed(form));
  const std::wstring whole = Listing(form);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), L'\n'), 23);
}

// WM_CLOSE and the session's end during a listing stuck in a search end the window at once,
// the options saved.
TEST_F(FrmMainTest, ClosingOrTheSessionsEndNeverWaitsForAListing) {
  GateListings();
  for (UINT message : {WM_CLOSE, WM_ENDSESSION}) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    frmMain form(environment_);
    ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
    gate_.HoldNext();
    Command(form, IDM_FILE_SIZE);
    ASSERT_TRUE(gate_.WaitHolding());
    const DWORD started = GetTickCount();
    SendMessageW(form.hwnd(), message, message == WM_ENDSESSION ? TRUE : 0, 0);
    EXPECT_EQ(form.hwnd(), nullptr) << message;
    EXPECT_LT(GetTickCount() - started, 500u);
    wchar_t value[8] = {};
    DWORD bytes = sizeof(value);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kKey, L"File Size", RRF_RT_REG_SZ, nullptr, value, &bytes),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, L"True");
    EXPECT_GT(ListingSession::LiveListingThreads(), 0);
    gate_.Release();
    for (int i = 0; i < 300 && ListingSession::LiveListingThreads() > 0; ++i) Sleep(10);
  }
}

}  // namespace
}  // namespace ledgerly
