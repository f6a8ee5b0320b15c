// The form as designed: the controls at their design places in twips, their fonts for the
// window's DPI, and the design size of the client area. The first layout moves the controls.
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <cmath>

#include "form_design.h"
#include "frm_main.h"
#include "layout_rule.h"
#include "resource_ids.h"
#include "window_geometry.h"

namespace ledgerly {
namespace {

// The whole text of a listing batch (41,368 characters) and more; the default is 30,000.
constexpr WPARAM kTextLimit = 0x7FFFFFFE;

int Pixels(float twips, float pixel_factor) {
  return static_cast<int>(std::lround(twips / pixel_factor));
}

HWND CreateChild(HWND parent, HINSTANCE instance, const wchar_t* window_class, DWORD style,
                 DWORD ex_style, int id) {
  return CreateWindowExW(ex_style, window_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                         nullptr);
}

// A multi-line edit box asks for every key, Tab among them, so the dialog keys would never
// take the focus out of it. The listing is read-only and has no use for a Tab: Tab and
// Shift+Tab (and Ctrl+Tab) move on through the controls as they do from the others.
LRESULT CALLBACK TabLeavesTextBox(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                  DWORD_PTR) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(box, &TabLeavesTextBox, id);
  LRESULT answer = DefSubclassProc(box, message, w, l);
  if (message == WM_GETDLGCODE) {
    const auto* key = reinterpret_cast<const MSG*>(l);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      answer &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    }
  }
  return answer;
}

int LineSpacing(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return metrics.tmHeight + metrics.tmExternalLeading;
}

}  // namespace

void frmMain::CreateControls(HINSTANCE instance) {
  // Created in the focus order; the label takes no focus and is put on top below.
  driveMain = CreateChild(window_, instance, L"COMBOBOX",
                          WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS | CBS_DROPDOWNLIST, 0,
                          IDC_DRIVE_MAIN);
  for (const std::u16string& item : environment_.drive_items) {
    const std::wstring text(item.begin(), item.end());
    SendMessageW(driveMain, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  dirMain.Create(window_, IDC_DIR_MAIN, instance, *environment_.file_system);
  txtMain = CreateChild(window_, instance, L"EDIT",
                        WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPSIBLINGS | ES_MULTILINE |
                            ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                        WS_EX_CLIENTEDGE, IDC_TXT_MAIN);
  SendMessageW(txtMain, EM_SETLIMITTEXT, kTextLimit, 0);
  SetWindowSubclass(txtMain, &TabLeavesTextBox, 0, 0);
  // A single border; SS_NOTIFY makes it report clicks, and a static never takes the focus.
  lblInfo = CreateChild(window_, instance, L"STATIC",
                        WS_BORDER | WS_CLIPSIBLINGS | SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0,
                        IDC_LBL_INFO);
  // The label overlaps the directory list by a pixel: drawn whole, on top.
  SetWindowPos(lblInfo, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int frmMain::DroppedListPixels() const { return MulDiv(160, static_cast<int>(dpi_), 96); }

void frmMain::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  pixel_factor_ = 1440.0f / static_cast<float>(dpi);

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
  HFONT old_control_font = control_font_;
  HFONT old_label_font = label_font_;
  control_font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  for (HWND control : {driveMain, dirMain.hwnd(), txtMain}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(control_font_), TRUE);
  }
  dirMain.SetItemHeight(LineSpacing(dirMain.hwnd(), control_font_) + MulDiv(2, dpi, 96));

  // A font small enough for two lines inside the label's border (2 pixels) at the height the
  // layout gives it lets "More files.  Click here to show next batch." be read in the narrow
  // left column.
  RECT drive{};
  GetWindowRect(driveMain, &drive);
  const int inside = InfoLabelPixels(drive.bottom - drive.top, pixel_factor_) - 2;
  LOGFONTW small = metrics.lfMessageFont;
  for (int size = MulDiv(12, dpi, 96); size > MulDiv(7, dpi, 96); --size) {
    small.lfHeight = -size;
    HFONT candidate = CreateFontIndirectW(&small);
    const bool fits = 2 * LineSpacing(lblInfo, candidate) <= inside;
    DeleteObject(candidate);
    if (fits) break;
  }
  label_font_ = CreateFontIndirectW(&small);
  SendMessageW(lblInfo, WM_SETFONT, reinterpret_cast<WPARAM>(label_font_), TRUE);

  if (old_control_font) DeleteObject(old_control_font);
  if (old_label_font) DeleteObject(old_label_font);

  // The left column keeps the directory list's design width in twips, now in new pixels.
  WindowGeometry(dirMain.hwnd(), pixel_factor_).SetWidth(kDirDesign.width);
  WindowGeometry(driveMain, pixel_factor_, DroppedListPixels()).SetWidth(kDriveDesign.width);
}

void frmMain::PlaceAtDesign() {
  auto place = [this](HWND control, DesignRect r, int dropped_extra) {
    WindowGeometry geometry(control, pixel_factor_, dropped_extra);
    geometry.SetLeft(r.left);
    geometry.SetTop(r.top);
    geometry.SetWidth(r.width);
    // The drive list keeps the height its font gives it.
    if (control != driveMain) geometry.SetHeight(r.height);
  };
  place(txtMain, kTextDesign, 0);
  place(dirMain.hwnd(), kDirDesign, 0);
  place(driveMain, kDriveDesign, DroppedListPixels());
  place(lblInfo, kInfoDesign, 0);
}

void frmMain::SizeClientToDesign() {
  RECT frame{0, 0, Pixels(kClientWidth, pixel_factor_), Pixels(kClientHeight, pixel_factor_)};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  AdjustWindowRectExForDpi(&frame, style, TRUE, ex_style, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A menu bar that wraps onto a second line takes client height: make up for it.
  RECT client{};
  GetClientRect(window_, &client);
  const int missing = Pixels(kClientHeight, pixel_factor_) - client.bottom;
  if (missing > 0) {
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left,
                 frame.bottom - frame.top + missing, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace ledgerly
