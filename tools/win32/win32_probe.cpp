// win32-probe: looks at windows from inside Wine (or Windows) for end-to-end tests, the way the
// system itself sees them. One command a run; output is "key=value" lines; exit code 0 when the
// command's check holds, 1 when it does not, 2 on bad use.
//   window CLASS TITLE [--wait SECONDS]   the window's styles, rectangle, client area and DPI
//   timer-is-ignored CLASS TITLE ID       a WM_TIMER with that id neither repaints nor changes it
//   clipboard                             the clipboard's Unicode text, as UTF-8
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HWND FindTopLevel(const char* className, const char* title, int waitSeconds) {
  for (int tries = 0;; ++tries) {
    HWND window = FindWindowA(className, title);
    if (window != nullptr || tries >= waitSeconds * 10) return window;
    Sleep(100);
  }
}

int ShowWindowFacts(HWND window) {
  RECT outer;
  RECT client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  std::printf("style=0x%08lx\nexstyle=0x%08lx\n",
              static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_STYLE)),
              static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  std::printf("rect=%ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
              outer.bottom - outer.top);
  std::printf("client=%ld %ld\nclient_origin=%ld %ld\n", client.right, client.bottom, origin.x,
              origin.y);
  std::printf("visible=%d\ndpi=%u\npid=%lu\n", IsWindowVisible(window) ? 1 : 0,
              GetDpiForWindow(window), static_cast<unsigned long>(pid));
  return 0;
}

bool ClientIsBlack(HDC dc, const RECT& client) {
  const POINT samples[] = {{client.right / 10, client.bottom / 5},
                           {client.right / 2, client.bottom / 2},
                           {client.right * 9 / 10, client.bottom / 3}};
  for (const POINT& p : samples)
    if ((GetPixel(dc, p.x, p.y) & 0xFFFFFF) != 0) return false;
  return true;
}

// Paints the client area black behind the program's back just after a change of the second,
// sends the timer message, and sees the black stay; then, as the check's own control, sees the
// program's next per-second repaint replace it.
int TimerIsIgnored(HWND window, UINT_PTR id) {
  SYSTEMTIME time;
  GetLocalTime(&time);
  const WORD second = time.wSecond;
  do {
    Sleep(10);
    GetLocalTime(&time);
  } while (time.wSecond == second);
  Sleep(300);  // past the program's own tick for this second
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  GdiFlush();
  RECT before;
  GetWindowRect(window, &before);
  SendMessageA(window, WM_TIMER, id, 0);
  Sleep(200);
  RECT after;
  GetWindowRect(window, &after);
  const bool untouched = ClientIsBlack(dc, client) && EqualRect(&before, &after) && IsWindow(window);
  Sleep(1200);  // the next change of the second repaints the face
  const bool repaintedLater = !ClientIsBlack(dc, client);
  ReleaseDC(window, dc);
  std::printf("untouched=%d\nrepainted_later=%d\n", untouched ? 1 : 0, repaintedLater ? 1 : 0);
  return untouched && repaintedLater ? 0 : 1;
}

int ShowClipboard() {
  if (!OpenClipboard(nullptr)) return 1;
  int status = 1;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
      std::string utf8(size > 0 ? size : 0, '\0');
      WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
      std::fwrite(utf8.data(), 1, utf8.empty() ? 0 : utf8.size() - 1, stdout);
      GlobalUnlock(data);
      status = 0;
    }
  }
  CloseClipboard();
  return status;
}

int Usage() {
  std::fprintf(stderr,
               "usage: win32-probe window CLASS TITLE [--wait SECONDS]\n"
               "       win32-probe timer-is-ignored CLASS TITLE ID\n"
               "       win32-probe clipboard\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Physical pixels, whatever the screen's scale.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "clipboard" && argc == 2) return ShowClipboard();
  if (argc < 4) return Usage();
  int waitSeconds = 0;
  if (command == "window" && argc == 6 && std::strcmp(argv[4], "--wait") == 0)
    waitSeconds = std::atoi(argv[5]);
  else if (command == "window" && argc != 4)
    return Usage();
  HWND window = FindTopLevel(argv[2], argv[3], waitSeconds);
  if (window == nullptr) {
    std::printf("found=0\n");
    return 1;
  }
  std::printf("found=1\n");
  if (command == "window") return ShowWindowFacts(window);
  if (command == "timer-is-ignored" && argc == 5)
    return TimerIsIgnored(window, static_cast<UINT_PTR>(std::strtoul(argv[4], nullptr, 10)));
  return Usage();
}
