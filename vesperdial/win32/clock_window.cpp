#include "clock_window.h"

#include "clock_surfaces.h"
#include "clock_texts.h"
#include "clock_window_rules.h"
#include "hot_spots.h"
#include "shell_open.h"

namespace vesperdial {
namespace {

// Face pixels are WindowFaceScale x WindowFaceScale screen pixels: 1 at 96 DPI.
int WindowFaceScale = 1;

// Holds the face at the whole factor nearest the window's DPI / 96; at 96 DPI the window made
// by CreateWindowExA already fits and nothing moves. The edge is measured rather than assumed,
// since its width may follow the DPI.
void FitWindowToDpi(HWND window, UINT dpi, const RECT* suggested) {
  WindowFaceScale = FaceScale(static_cast<int>(dpi) / 96.0);
  RECT outer;
  RECT client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const int width = kFaceWidth * WindowFaceScale + (outer.right - outer.left) - client.right;
  const int height = kFaceHeight * WindowFaceScale + (outer.bottom - outer.top) - client.bottom;
  const int x =
      suggested != nullptr ? suggested->left : ScaleFor96Dpi(kClockX, static_cast<int>(dpi));
  const int y =
      suggested != nullptr ? suggested->top : ScaleFor96Dpi(kClockY, static_cast<int>(dpi));
  if (x == outer.left && y == outer.top && width == outer.right - outer.left &&
      height == outer.bottom - outer.top)
    return;
  SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int HitTestClientPoint(int x, int y) {
  return HitTestHotSpot(FacePixelAt(x, 0, WindowFaceScale), FacePixelAt(y, 0, WindowFaceScale));
}

void PaintFace(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RenderFrame();
  if (const HDC composite = CompositeSurface(); composite != nullptr) {
    if (WindowFaceScale == 1) {
      BitBlt(dc, 0, 0, kFaceWidth, kFaceHeight, composite, 0, 0, SRCCOPY);
    } else {
      // Each face pixel becomes a solid block: no smoothing between dots.
      SetStretchBltMode(dc, COLORONCOLOR);
      StretchBlt(dc, 0, 0, kFaceWidth * WindowFaceScale, kFaceHeight * WindowFaceScale, composite,
                 0, 0, kFaceWidth, kFaceHeight, SRCCOPY);
    }
  }
  EndPaint(window, &paint);
}

}  // namespace

LRESULT CALLBACK ClockWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      BuildShadowPalette();
      // Without its surfaces the clock has nothing to show: creation fails and the program ends.
      if (!CreateSurfaces(window)) return -1;
      SetTimer(window, ClockTimerId, kTimerPeriodMs, nullptr);
      FitWindowToDpi(window, GetDpiForWindow(window), nullptr);
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      return 0;
    case WM_TIMER:
      if (wParam == ClockTimerId && UpdateTexts()) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      PaintFace(window);
      return 0;
    case WM_NCHITTEST: {
      // Signed: a monitor left of or above the primary one has negative coordinates.
      POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ScreenToClient(window, &point);
      if (HitTestClientPoint(point.x, point.y) == SpotNone) return HTCAPTION;
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_LBUTTONDOWN: {
      const int spot = HitTestClientPoint(static_cast<short>(LOWORD(lParam)),
                                          static_cast<short>(HIWORD(lParam)));
      if (spot == SpotClose) {
        SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (spot == SpotLink) {
        OpenInShell(kHomePage);
      }
      return 0;
    }
    case WM_DPICHANGED:
      FitWindowToDpi(window, HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_DESTROY:
      KillTimer(window, ClockTimerId);
      ReleaseSurfaces();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int RunClock(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSEXA window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = ClockWndProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  window_class.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  window_class.lpszClassName = kClockClassName;
  if (RegisterClassExA(&window_class) == 0) return 0;

  HWND window = CreateWindowExA(
      WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW, kClockClassName, kClockTitle, WS_POPUP, kClockX, kClockY,
      kFaceWidth + 2 * GetSystemMetrics(SM_CXEDGE), kFaceHeight + 2 * GetSystemMetrics(SM_CYEDGE),
      nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 0;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  // -1 (a failed call) ends the loop too: looping on it would spin for ever.
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace vesperdial
