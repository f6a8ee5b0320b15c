#include "window_messages.h"

#include <cstdio>

namespace {

bool ClientIsBlack(HDC dc, const RECT& client) {
  const POINT samples[] = {{client.right / 10, client.bottom / 5},
                           {client.right / 2, client.bottom / 2},
                           {client.right * 9 / 10, client.bottom / 3}};
  for (const POINT& p : samples)
    if ((GetPixel(dc, p.x, p.y) & 0xFFFFFF) != 0) return false;
  return true;
}

}  // namespace

void PostCloseBox(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void SendEndOfSession(HWND window) {
  const LRESULT agreed = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
  SendMessageW(window, WM_ENDSESSION, agreed ? TRUE : FALSE, ENDSESSION_LOGOFF);
  std::printf("query-end-session=%ld\n", static_cast<long>(agreed));
}

int CheckTimerIsIgnored(HWND window, UINT_PTR id) {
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
  SendMessageW(window, WM_TIMER, id, 0);
  Sleep(200);
  RECT after;
  GetWindowRect(window, &after);
  const bool untouched =
      ClientIsBlack(dc, client) && EqualRect(&before, &after) && IsWindow(window);
  Sleep(1200);  // the next change of the second repaints the face
  const bool repainted_later = !ClientIsBlack(dc, client);
  ReleaseDC(window, dc);
  std::printf("untouched=%d\nrepainted_later=%d\n", untouched ? 1 : 0, repainted_later ? 1 : 0);
  return untouched && repainted_later ? 0 : 1;
}
