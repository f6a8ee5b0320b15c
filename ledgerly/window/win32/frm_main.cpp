#include "frm_main.h"

#include "about_text.h"
#include "change_watcher.h"
#include "clipboard_opening.h"
#include "combo_items.h"
#include "drive_items.h"
#include "layout_rule.h"
#include "listing_clipboard.h"
#include "listing_start.h"
#include "listing_status_text.h"
#include "native_file_system.h"
#include "registry_options.h"
#include "resource_ids.h"
#include "wide_text.h"
#include "win32_paths.h"
#include "window_geometry.h"

namespace ledgerly {
namespace {

constexpr wchar_t kWindowClass[] = L"LedgerlyMain";

char16_t ThousandsSeparator() {
  wchar_t separator[4] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, separator, 4) == 2) {
    return static_cast<char16_t>(separator[0]);
  }
  return u',';
}

UINT MenuItemOf(Option option) {
  switch (option) {
    case Option::kExtension:
      return IDM_EXTENSION;
    case Option::kFileSize:
      return IDM_FILE_SIZE;
    case Option::kSubDirs:
      return IDM_SUB_DIRS;
    case Option::kSort:
      return IDM_SORT;
  }
  return 0;
}

}  // namespace

frmMain::frmMain(const WindowEnvironment& environment) : environment_(environment) {
  ListingSession::FileSystemFactory new_file_system = environment_.new_file_system;
  if (!new_file_system) new_file_system = [] { return NewNativeFileSystem(); };
  session_ = std::make_unique<ListingSession>(
      *environment_.file_system, std::move(new_file_system), *this, *environment_.ticks, [this] {
        // A message to a window that is gone meanwhile is simply not delivered.
        if (HWND target = wake_target_.load()) PostMessageW(target, WM_APP_LISTING_ENDED, 0, 0);
      });
}

frmMain::~frmMain() {
  // The session goes first: no listing may call back into a window half taken apart.
  session_.reset();
  ReleaseTaskbar();
  if (window_) DestroyWindow(window_);
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  if (control_font_) DeleteObject(control_font_);
  if (label_font_) DeleteObject(label_font_);
}

bool frmMain::Create(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &frmMain::WindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_LEDGERLY));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_LEDGERLY),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return false;
  }
  accelerators_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
  menu_ = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU));
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"Ledgerly",
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu_, instance, this);
  if (!window_) {
    // A window takes its menu along when it goes; without one the menu is ours to free.
    DestroyMenu(menu_);
    menu_ = nullptr;
    return false;
  }

  wake_target_ = window_;
  CreateControls(instance);
  CreateInfoTooltip(instance);
  CreateProgressDisplay();
  AcceptFolderDrops();
  ApplyDpi(GetDpiForWindow(window_));
  PlaceAtDesign();
  SizeClientToDesign();
  LoadForm();
  return true;
}

void frmMain::Show(int show_command) {
  ShowWindow(window_, show_command);
  LayOutForm();  // ShowWindow lays out too, unless the size did not change
  UpdateWindow(window_);
  SetFocus(driveMain);
  SetTimer(window_, IDT_TMR_MAIN, kTimerPeriodMs, nullptr);
}

bool frmMain::PreTranslate(MSG* message) {
  if (!window_) return false;
  if (accelerators_ && TranslateAcceleratorW(window_, accelerators_, message)) return true;
  return IsDialogMessageW(window_, message) != FALSE;
}

LRESULT CALLBACK frmMain::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<frmMain*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<frmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, w, l);
  try {
    return form->OnMessage(window, message, w, l);
  } catch (...) {
    // No exception may unwind into the system's code that called us. One that comes this
    // far (memory ran out in a listing or a batch, most likely) ends this message only: the
    // window goes on, and the next listing starts afresh.
    form->RecoverFromFailure();
    return 0;
  }
}

void frmMain::RecoverFromFailure() noexcept {
  if (!busy_) return;
  SetBusyPointer(false);
  SetWindowTextW(lblInfo, L"");  // "Working..." no longer holds
}

LRESULT frmMain::OnMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SIZE:
      LayOutForm();
      return 0;
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(w));
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      LayOutForm();
      return 0;
    }
    case WM_TIMER:
      if (w == IDT_TMR_MAIN) WatchForChange();
      return 0;
    case WM_APP_LISTING_ENDED:
      session_->ListingEnded();
      ShowProgress();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
      return 0;
    case WM_MEASUREITEM:
      if (w == IDC_DIR_MAIN) {
        dirMain.MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(l));
        return TRUE;
      }
      break;
    case WM_DRAWITEM:
      if (w == IDC_DIR_MAIN) {
        dirMain.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
      // A read-only edit box is drawn as a static; the listing keeps the window colour.
      if (reinterpret_cast<HWND>(l) == txtMain) {
        HDC dc = reinterpret_cast<HDC>(w);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_SETCURSOR:
      if (SetCursorForBusy() || SetCursorForInfo(reinterpret_cast<HWND>(w))) return TRUE;
      break;
    case WM_ACTIVATE:
      // Focus comes back to the control that had it when the window is activated again.
      if (LOWORD(w) == WA_INACTIVE) {
        focus_before_deactivation_ = GetFocus();
      } else if (focus_before_deactivation_ && IsChild(window_, focus_before_deactivation_)) {
        SetFocus(focus_before_deactivation_);
        return 0;
      }
      break;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(w));
      return 0;
    case WM_CLOSE:
      UnloadForm();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends without closing the window: this is the unload, and the process
      // ends with it rather than wait to be ended.
      if (w) UnloadForm();
      return 0;
    case WM_DESTROY:
      KillTimer(window_, IDT_TMR_MAIN);
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      wake_target_ = nullptr;
      window_ = nullptr;
      break;
  }
  // The procedure's own handle: window_ is gone by WM_NCDESTROY, whose default processing
  // frees what the system keeps for the window.
  return DefWindowProcW(window, message, w, l);
}

void frmMain::LoadForm() {
  const std::u16string program_dir = ToU16(environment_.program_dir);
  RunFormLoad(*this, {ToU16(environment_.working_dir), program_dir, program_dir});
}

void frmMain::RestoreOptions() {
  const OptionValues values =
      ledgerly::RestoreOptions(environment_.settings_root, environment_.settings_key);
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    CheckMenuItem(menu_, MenuItemOf(kOptionKeys[i].option),
                  MF_BYCOMMAND | (values[i] ? MF_CHECKED : MF_UNCHECKED));
  }
}

void frmMain::LayOutForm() {
  RECT client{};
  GetClientRect(window_, &client);
  const ClientArea area{static_cast<float>(client.right) * pixel_factor_,
                        static_cast<float>(client.bottom) * pixel_factor_, pixel_factor_,
                        IsIconic(window_) != FALSE};
  WindowGeometry drive(driveMain, pixel_factor_, DroppedListPixels());
  WindowGeometry dir(dirMain.hwnd(), pixel_factor_);
  WindowGeometry info(lblInfo, pixel_factor_);
  WindowGeometry text(txtMain, pixel_factor_);
  LayOutControls(area, {drive, dir, info, text});
}

void frmMain::UnloadForm() {
  SaveOptionsToStore();
  KillTimer(window_, IDT_TMR_MAIN);
  // A listing still running is of no more use; a search stuck in the kernel is left behind.
  session_->EndListings(std::chrono::milliseconds(0));
  DestroyWindow(window_);
}

void frmMain::SaveOptionsToStore() {
  OptionValues values{};
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) values[i] = IsChecked(kOptionKeys[i].option);
  // A store that cannot be written keeps what it had; there is nobody to tell.
  SaveOptions(environment_.settings_root, environment_.settings_key, values);
}

int frmMain::DriveCount() const {
  return static_cast<int>(SendMessageW(driveMain, CB_GETCOUNT, 0, 0));
}

std::u16string frmMain::DriveText(int index) const { return ComboItemText(driveMain, index); }

std::u16string frmMain::DriveMount(int index) const {
  return MountPathOfItem(ComboItemText(driveMain, index));
}

void frmMain::SelectDrive(int index) {
  SendMessageW(driveMain, CB_SETCURSEL, static_cast<WPARAM>(index), 0);  // sends no Change
  RunDriveChange(*this, index);
}

void frmMain::SelectDriveOf(const std::u16string& path) {
  std::vector<std::u16string> items = ComboItemTexts(driveMain);
  std::vector<std::u16string> mounts;
  for (const std::u16string& item : items) mounts.push_back(MountPathOfItem(item));
  const auto drive = DriveOfPath(mounts, path, kWindowsPaths);
  if (!drive) return;
  if (const auto item = ItemOfMountPath(items, *drive)) {
    SendMessageW(driveMain, CB_SETCURSEL, static_cast<WPARAM>(*item), 0);  // sends no Change
  }
}

std::u16string frmMain::DriveCurrentDirectory(const std::u16string& mount) const {
  // Windows keeps a current directory for each drive, and "d:" alone names it.
  return mount;
}

std::u16string frmMain::DriveRoot(const std::u16string& mount) const { return mount + u"\\"; }

bool frmMain::SetDirPath(const std::u16string& path) { return dirMain.SetPath(ToWide(path)); }

bool frmMain::HasDirPath() const { return !dirMain.Path().empty(); }

void frmMain::OpenSelectedFolder() {
  const std::wstring target = dirMain.SelectedRowPath();
  if (target != dirMain.Path()) SetDirPath(ToU16(target));
}

std::string frmMain::WatchedPath() const { return EnginePathFromWide(dirMain.Path()); }

void frmMain::WatchForChange() {
  session_->Tick([this] { return WatchedPath(); }, [this] { return OptionsNow(); });
  ShowProgress();
}

void frmMain::OnCommand(int id, int code, HWND control) {
  if (control != nullptr) {
    if (id == IDC_DRIVE_MAIN && code == CBN_SELCHANGE) {
      RunDriveChange(*this, static_cast<int>(SendMessageW(driveMain, CB_GETCURSEL, 0, 0)));
    } else if (id == IDC_DIR_MAIN && code == LBN_DBLCLK) {
      OpenSelectedFolder();
    } else if (id == IDC_LBL_INFO && code == STN_CLICKED) {
      // A double-click's second press comes as STN_DBLCLK, which is left alone: it is no
      // click of its own, so a quick second click shows no second batch.
      session_->listing().ClickInfo();
    } else if (id == IDOK && GetFocus() == dirMain.hwnd()) {
      OpenSelectedFolder();  // Enter in the directory list
    }
    return;
  }
  switch (id) {
    case IDOK:  // Enter, handed on by the dialog keys
      if (GetFocus() == dirMain.hwnd()) OpenSelectedFolder();
      break;
    case IDM_SAVE_LISTING_AS:
      SaveListingAs();
      break;
    case IDM_EXIT:
      UnloadForm();
      break;
    case IDM_SELECT_ALL:
      SelectAll();
      break;
    case IDM_COPY:
      Copy();
      break;
    case IDM_NEXT_BATCH:  // exactly what a click on lblInfo does
      session_->listing().ClickInfo();
      break;
    case IDM_STOP_LISTING:
      session_->Stop();
      break;
    case IDM_COPY_WHOLE_LISTING:
      CopyWholeListing();
      break;
    case IDM_EXTENSION:
    case IDM_FILE_SIZE:
    case IDM_SUB_DIRS:
    case IDM_SORT:
      ToggleOption(static_cast<UINT>(id));
      break;
    case IDM_ABOUT:
      ShowAbout();
      break;
  }
}

void frmMain::ToggleOption(UINT item) {
  const bool checked = (GetMenuState(menu_, item, MF_BYCOMMAND) & MF_CHECKED) != 0;
  CheckMenuItem(menu_, item, MF_BYCOMMAND | (checked ? MF_UNCHECKED : MF_CHECKED));
  session_->ToggleOption([this] { return WatchedPath(); }, [this] { return OptionsNow(); });
  ShowProgress();
}

void frmMain::SelectAll() {
  const int length = GetWindowTextLengthW(txtMain);
  SendMessageW(txtMain, EM_SETSEL, 0, length);
}

void frmMain::Copy() {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(txtMain, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const std::u16string text = CopyTextAsHeld(shown_text_, start, end);
  if (!OpenClipboardPatiently(window_)) {
    SetInfoTooltip(kClipboardBusy);
    return;
  }
  EmptyClipboard();  // when it cannot be emptied, the text is still offered
  const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = GlobalLock(memory)) {
      std::copy(text.begin(), text.end(), static_cast<char16_t*>(target));
      static_cast<char16_t*>(target)[text.size()] = u'\0';
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void frmMain::ShowAbout() {
  MessageBoxW(window_, ToWide(kAboutText).c_str(), ToWide(kAboutTitle).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

void frmMain::SetListingText(std::u16string text) {
  shown_text_ = std::move(text);
  SetWindowTextW(txtMain, ToWide(shown_text_).c_str());
}

void frmMain::SetInfoCaption(const std::u16string& caption) {
  SetWindowTextW(lblInfo, ToWide(caption).c_str());
}

void frmMain::RepaintInfo() {
  RedrawWindow(lblInfo, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void frmMain::SetBusyPointer(bool busy) {
  busy_ = busy;
  if (busy) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return;
  }
  // Let the window under the pointer choose its own pointer again.
  POINT at{};
  GetCursorPos(&at);
  HWND under = WindowFromPoint(at);
  if (under && (under == window_ || IsChild(window_, under))) {
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  } else {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
}

bool frmMain::SetCursorForBusy() {
  if (!busy_) return false;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  return true;
}

void frmMain::RefreshListing() {
  session_->RefreshListing(OptionsNow());
  ShowProgress();
}

ListingOptions frmMain::OptionsNow() const {
  return OptionsAtStart([this](Option option) { return IsChecked(option); }, ThousandsSeparator());
}

bool frmMain::IsChecked(Option option) const {
  return (GetMenuState(menu_, MenuItemOf(option), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace ledgerly
