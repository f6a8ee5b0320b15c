#include "folder_list.h"

#include <algorithm>

#include "wide_text.h"
#include "win32_paths.h"

namespace ledgerly {
namespace {

wchar_t LowerLetter(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// "d:" alone: a drive letter and a colon, which names that drive's current directory.
bool IsBareDrive(const std::wstring& path) {
  return path.size() == 2 && path[1] == L':' && LowerLetter(path[0]) >= L'a' &&
         LowerLetter(path[0]) <= L'z';
}

// The absolute form of `path`: "d:" becomes that drive's current directory, and a trailing
// separator goes except at a root.
std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  // The system takes a drive's current directory from the environment ("=D:"), which any
  // program that started us could have set to a folder on another drive or a share. A drive
  // opens on a folder of its own, so such a directory counts as none: the drive's root.
  if (IsBareDrive(path) &&
      (full.size() < 3 || LowerLetter(full[0]) != LowerLetter(path[0]) || full[1] != L':')) {
    return path + L"\\";
  }
  if (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

// Whether `path` is a folder that can be opened to read its entries; opening it reads none.
bool CanListFolder(const std::wstring& path) {
  const std::wstring long_path = Win32LongPath(EnginePathFromWide(path));
  const DWORD attributes = GetFileAttributesW(long_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  HANDLE folder = CreateFileW(long_path.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  CloseHandle(folder);
  return true;
}

// The list box's own timer for the idle read: a timer message comes only once nothing else
// waits, so the window shows and paints first. Its number is one the list box's own timers do
// not use.
constexpr UINT_PTR kIdleReadTimer = 0x4C53;


}  // namespace

FolderList::~FolderList() {
  if (list_ && IsWindow(list_)) {
    KillTimer(list_, kIdleReadTimer);
    SetWindowLongPtrW(list_, GWLP_USERDATA, 0);
  }
}

HWND FolderList::Create(HWND parent, int id, HINSTANCE instance, FileSystem& file_system) {
  file_system_ = &file_system;
  list_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS | LBS_NOTIFY |
          LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
      0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (list_) SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return list_;
}

bool FolderList::SetPath(const std::wstring& path) {
  const std::wstring full = FullPath(path);
  if (full.empty()) return false;
  // Already there: a folder of many entries is read once, not again for every step of the
  // start that names it (working folder, drive, program folder).
  if (full == path_) return true;
  if (!CanListFolder(full)) return false;
  path_ = full;
  rows_ = FolderRows(ToU16(full), {}, u'\\');
  subfolders_pending_ = true;
  ShowRows();
  SetTimer(list_, kIdleReadTimer, USER_TIMER_MINIMUM, &FolderList::OnIdleRead);
  return true;
}

bool FolderList::ReadPendingSubfolders() {
  if (list_) KillTimer(list_, kIdleReadTimer);
  if (!subfolders_pending_) return false;
  subfolders_pending_ = false;
  // A folder that cannot be read after all keeps the rows of its path.
  std::vector<std::string> names;
  if (!file_system_->ReadSubfolders(EnginePathFromWide(path_), &names)) return false;
  std::vector<std::u16string> subfolders;
  subfolders.reserve(names.size());
  for (const std::string& name : names) subfolders.push_back(ToU16(WideFromEnginePath(name)));
  rows_ = FolderRows(ToU16(path_), std::move(subfolders), u'\\');
  // The user may have moved the highlight meanwhile; the new rows only come after it.
  const LRESULT selected = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  const LRESULT top = SendMessageW(list_, LB_GETTOPINDEX, 0, 0);
  ShowRows();
  if (selected != LB_ERR) SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  SendMessageW(list_, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  return true;
}

void CALLBACK FolderList::OnIdleRead(HWND list, UINT, UINT_PTR, DWORD) {
  auto* self = reinterpret_cast<FolderList*>(GetWindowLongPtrW(list, GWLP_USERDATA));
  // A window that has not shown yet reads nothing; the timer asks again. Once it shows, the
  // read comes before the change watcher's first tick: the listing then shows its results on
  // this same thread, which a read in the middle of it would hold up.
  if (!self || !IsWindowVisible(list)) return;
  self->ReadPendingSubfolders();
}

void FolderList::ShowRows() {
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  for (const FolderRow& row : rows_) {
    SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(row.name).c_str()));
  }
  SendMessageW(list_, LB_SETCURSEL, CurrentRow(rows_), 0);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

std::wstring FolderList::SelectedRowPath() const {
  const LRESULT selected = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return path_;
  return ToWide(PathOfRow(ToU16(path_), rows_, static_cast<std::size_t>(selected), u'\\'));
}

void FolderList::SetItemHeight(int pixels) {
  item_height_ = pixels;
  SendMessageW(list_, LB_SETITEMHEIGHT, 0, pixels);
  InvalidateRect(list_, nullptr, TRUE);
}

void FolderList::MeasureItem(MEASUREITEMSTRUCT& item) const { item.itemHeight = item_height_; }

void FolderList::DrawItem(const DRAWITEMSTRUCT& item) const {
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= rows_.size()) return;
  const FolderRow& row = rows_[item.itemID];
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  const int h = r.bottom - r.top;
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));

  // A small folder: yellow for the folders of the path, paler below; indented by level.
  const int step = std::max(4, h * 2 / 3);
  const int x = r.left + 2 + row.level * step;
  const int unit = std::max(1, h / 8);
  const RECT body{x, r.top + 2 * unit, x + 6 * unit + 2, r.bottom - unit};
  const RECT tab{x, r.top + unit, x + 3 * unit, r.top + 2 * unit + 1};
  HBRUSH fill = CreateSolidBrush(row.open ? RGB(0xFF, 0xD8, 0x40) : RGB(0xFF, 0xF0, 0xA0));
  HBRUSH edge = CreateSolidBrush(RGB(0x80, 0x80, 0x00));
  FillRect(dc, &tab, edge);
  FillRect(dc, &body, edge);
  const RECT inside{body.left + 1, body.top + 1, body.right - 1, body.bottom - 1};
  FillRect(dc, &inside, fill);
  DeleteObject(fill);
  DeleteObject(edge);

  const std::wstring text = ToWide(row.name);
  RECT text_rect{body.right + 3, r.top, r.right, r.bottom};
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  RECT mark{text_rect.left - 1, r.top, std::min<LONG>(r.right, text_rect.left + size.cx + 2),
            r.bottom};
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  if (selected) FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &mark);
}

}  // namespace ledgerly
