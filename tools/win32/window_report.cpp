/*
 * Prints what a top-level window and its contents look like from outside, as lines for the test
 * scripts to parse. Small helpers read a window's text by message, its class, its screen rectangle
 * and its client origin. PrintMenu walks menus recursively, and PrintItems lists a combo or list
 * box through the message set passed to it. PrintWindowDump combines these for the window, each
 * child control in z-order and the menu bar, while PrintWindowFacts and PrintShownTooltip each
 * report one narrower view.
 */
#include "window_report.h"

#include <cstdio>
#include <string>

#include "probe_text.h"
#include "resource_ids.h"

namespace {

std::wstring MessageText(HWND window) {
  // WM_GETTEXTLENGTH may report more than the text holds, so the buffer is sized from it plus the
  // terminator, then cut to the count WM_GETTEXT actually copied.
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  // Class names longer than 127 characters are cut off.
  GetClassNameW(window, name, 128);
  return name;
}

RECT ScreenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

POINT ClientOrigin(HWND window) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return origin;
}

void PrintMenu(HMENU menu, const std::string& path) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    // Items are addressed by position, not by command id, so separators and submenu items are
    // listed too.
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    // GetMenuItemID gives -1 for an item that opens a submenu, and the int cast prints it as -1.
    const UINT id = GetMenuItemID(menu, i);
    // Paths are positions counted from the top: the third item of the first menu prints as /0/2.
    const std::string here = path + "/" + std::to_string(i);
    std::printf("menu %s id=%d checked=%d grayed=%d text=%s\n", here.c_str(), static_cast<int>(id),
                (state & MF_CHECKED) ? 1 : 0, (state & (MF_GRAYED | MF_DISABLED)) ? 1 : 0,
                Quoted(text).c_str());
    if (HMENU sub = GetSubMenu(menu, i)) PrintMenu(sub, here);
  }
}

// The items of a list control, by the messages of its kind (combo box or list box).
void PrintItems(HWND list, const char* item_label, const char* selected_label, UINT count_msg,
                UINT length_msg, UINT text_msg, UINT selected_msg) {
  const LRESULT count = SendMessageW(list, count_msg, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // Sized from each item's length plus one for the terminator, which is then dropped.
    std::wstring item(static_cast<std::size_t>(SendMessageW(list, length_msg, i, 0)) + 1, L'\0');
    SendMessageW(list, text_msg, i, reinterpret_cast<LPARAM>(item.data()));
    item.resize(item.size() - 1);
    std::printf("%s %ld %s\n", item_label, static_cast<long>(i), Quoted(item).c_str());
  }
  // A value of -1 here means no item is selected.
  std::printf("%s %ld\n", selected_label,
              static_cast<long>(SendMessageW(list, selected_msg, 0, 0)));
}

}  // namespace

void PrintWindowFacts(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const RECT outer = ScreenRect(window);
  const POINT origin = ClientOrigin(window);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  std::printf("style=0x%08lx\nexstyle=0x%08lx\n", GetWindowLongW(window, GWL_STYLE),
              GetWindowLongW(window, GWL_EXSTYLE));
  std::printf("rect=%ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
              outer.bottom - outer.top);
  // GetClientRect's origin is 0,0, so right and bottom are the client width and height.
  std::printf("client=%ld %ld\nclient_origin=%ld %ld\n", client.right, client.bottom, origin.x,
              origin.y);
  std::printf("visible=%d\ndpi=%u\npid=%lu\n", IsWindowVisible(window) ? 1 : 0,
              GetDpiForWindow(window), static_cast<unsigned long>(pid));
}

int PrintShownTooltip(HWND window) {
  // A tooltip answers WM_GETTEXT with the tip it shows; only a shown one says anything.
  struct Search {
    HWND found = nullptr;
  } search;
  // Searches only the top-level windows of the thread that owns `window`. The first visible one
  // with the tooltip class wins, and returning FALSE stops the walk.
  EnumThreadWindows(
      GetWindowThreadProcessId(window, nullptr),
      [](HWND candidate, LPARAM data) -> BOOL {
        if (IsWindowVisible(candidate) && ClassOf(candidate) == L"tooltips_class32") {
          reinterpret_cast<Search*>(data)->found = candidate;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  std::printf("found=%d\n", search.found ? 1 : 0);
  if (!search.found) return 1;
  std::printf("text=%s\n", Quoted(MessageText(search.found)).c_str());
  return 0;
}

void PrintWindowDump(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const RECT frame = ScreenRect(window);
  // Unlike PrintWindowFacts, frame gives the right and bottom edges, not width and height.
  std::printf(
      "window class=%s style=0x%08lx exstyle=0x%08lx client=%ldx%ld dpi=%u frame=%ld,%ld,%ld,%ld "
      "iconic=%d\n",
      Utf8(ClassOf(window)).c_str(), GetWindowLongW(window, GWL_STYLE),
      GetWindowLongW(window, GWL_EXSTYLE), client.right, client.bottom, GetDpiForWindow(window),
      frame.left, frame.top, frame.right, frame.bottom, IsIconic(window) ? 1 : 0);
  const POINT origin = ClientOrigin(window);
  std::printf("client-origin %ld,%ld\n", origin.x, origin.y);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof(gui);
  // Focus is read from the window's GUI thread, so it is found even while another process holds
  // the foreground; the id is 0 when no window there has focus.
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
  std::printf("focus id=%d\n", gui.hwndFocus ? GetDlgCtrlID(gui.hwndFocus) : 0);
  // Controls in z-order, the order in which Tab visits the ones that take the focus.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT r = ScreenRect(child);
    const int id = GetDlgCtrlID(child);
    // Control rectangles are relative to the client origin: a control at screen 120,90 under
    // origin 100,60 prints 20,30, then its width and height.
    std::printf("control id=%d class=%s style=0x%08lx exstyle=0x%08lx rect=%ld,%ld,%ld,%ld", id,
                Utf8(ClassOf(child)).c_str(), GetWindowLongW(child, GWL_STYLE),
                GetWindowLongW(child, GWL_EXSTYLE), r.left - origin.x, r.top - origin.y,
                r.right - r.left, r.bottom - r.top);
    if (id == IDC_TXT_MAIN) {
      // EM_GETSEL packs the start and end into the low and high words of the result.
      const LRESULT sel = SendMessageW(child, EM_GETSEL, 0, 0);
      std::printf(" length=%ld limit=%ld sel=%u-%u lines=%ld",
                  static_cast<long>(SendMessageW(child, WM_GETTEXTLENGTH, 0, 0)),
                  static_cast<long>(SendMessageW(child, EM_GETLIMITTEXT, 0, 0)), LOWORD(sel),
                  HIWORD(sel), static_cast<long>(SendMessageW(child, EM_GETLINECOUNT, 0, 0)));
    } else {
      std::printf(" text=%s", Quoted(MessageText(child)).c_str());
    }
    std::printf("\n");
    if (id == IDC_DRIVE_MAIN)
      PrintItems(child, "drive-item", "drive-selected", CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT,
                 CB_GETCURSEL);
    else if (id == IDC_DIR_MAIN)
      PrintItems(child, "dir-row", "dir-selected", LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT,
                 LB_GETCURSEL);
  }
  // Menus are printed after every control.
  if (HMENU menu = GetMenu(window)) PrintMenu(menu, "");
}
