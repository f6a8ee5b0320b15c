/*
 * Sends or posts window messages the way the system or a user would, then prints as key=value text
 * how the target window reacted. CheckTimerIsIgnored relies on the local pixel sampler to tell
 * whether the program repainted its client area. OpenWindowProcess is meant to be called before
 * PostCloseBox or SendEndOfSession, with GetTickCount read at that point, so WaitForProcessEnd
 * measures from the moment the message went out.
 */
#include "window_messages.h"

#include <cstdio>

namespace {

// Samples three fixed fractions of the client area, e.g. 40,20 / 200,100 / 360,40 for a 400x100
// client. The high byte is masked off so only RGB counts.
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

int CheckAnswers(HWND window, UINT milliseconds) {
  const DWORD started = GetTickCount();
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG makes the call give up at once if the system already deems the thread hung,
  // instead of waiting out the full timeout.
  const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, milliseconds,
                                            &result) != 0;
  if (answered) {
    std::printf("answered=1 ms=%lu\n", static_cast<unsigned long>(GetTickCount() - started));
  } else {
    std::printf("answered=0\n");
  }
  return answered ? 0 : 1;
}

HANDLE OpenWindowProcess(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  return process_id ? OpenProcess(SYNCHRONIZE, FALSE, process_id) : nullptr;
}

int WaitForProcessEnd(HWND window, HANDLE process, DWORD since, DWORD milliseconds) {
  while (IsWindow(window) && GetTickCount() - since < milliseconds) Sleep(5);
  if (IsWindow(window)) {
    std::printf("window-gone-ms=0 ended=0\n");
  } else {
    std::printf("window-gone-ms=%lu ", static_cast<unsigned long>(GetTickCount() - since));
  }
  if (!process) {
    std::printf("ended=0\n");
    return 1;
  }
  const DWORD spent = GetTickCount() - since;
  // Waits only for the time that is left: with 3000 ms allowed and the window gone at 1200, the
  // process gets up to 1800 more, and none once the budget is used.
  const bool ended =
      WaitForSingleObject(process, spent < milliseconds ? milliseconds - spent : 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  if (ended) {
    std::printf("ended=1 ms=%lu\n", static_cast<unsigned long>(GetTickCount() - since));
  } else {
    std::printf("ended=0\n");
  }
  return ended ? 0 : 1;
}

void SendEndOfSession(HWND window) {
  const LRESULT agreed = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
  // This message tells the program whether the session really ends, based on the program's own
  // answer to the query.
  SendMessageW(window, WM_ENDSESSION, agreed ? TRUE : FALSE, ENDSESSION_LOGOFF);
  std::printf("query-end-session=%ld\n", static_cast<long>(agreed));
}

int CheckTimerIsIgnored(HWND window, UINT_PTR id) {
  SYSTEMTIME time;
  GetLocalTime(&time);
  const WORD second = time.wSecond;
  // Spins until the wall-clock second changes, so the paint below lands at a known point in the
  // program's once-a-second cycle.
  do {
    Sleep(10);
    GetLocalTime(&time);
  } while (time.wSecond == second);
  Sleep(300);  // past the program's own tick for this second
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Makes sure the black fill reaches the window before the timer message is sent.
  GdiFlush();
  RECT before;
  GetWindowRect(window, &before);
  SendMessageW(window, WM_TIMER, id, 0);
  // Gives any repaint or move triggered by the message time to land before the pixels are sampled.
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
