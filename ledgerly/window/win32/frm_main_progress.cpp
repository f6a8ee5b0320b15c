// frmMain's part in a listing that runs beside the window: its progress drawn greyed over the
// empty text box (drawn, never put in the box, so Select All and Copy take nothing of it),
// the taskbar button marked busy meanwhile, and Edit > Stop Listing offered only then.
#include <windows.h>
// After windows.h, whose types they use.
#include <commctrl.h>
#include <shobjidl.h>

#include "frm_main.h"
#include "resource_ids.h"
#include "wide_text.h"

namespace ledgerly {
namespace {

constexpr UINT_PTR kProgressSubclass = 1;

// Paints `*progress` over the box while the box holds no text.
LRESULT CALLBACK ProgressOverEmptyBox(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                      DWORD_PTR progress_text) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(box, &ProgressOverEmptyBox, id);
  const LRESULT answer = DefSubclassProc(box, message, w, l);
  const auto* progress = reinterpret_cast<const std::wstring*>(progress_text);
  if (message == WM_PAINT && !progress->empty() && GetWindowTextLengthW(box) == 0) {
    HDC dc = GetDC(box);
    RECT area{};
    GetClientRect(box, &area);
    InflateRect(&area, -4, -2);
    const HGDIOBJ old_font =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, progress->c_str(), static_cast<int>(progress->size()), &area,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
    SelectObject(dc, old_font);
    ReleaseDC(box, dc);
  }
  return answer;
}

}  // namespace

void frmMain::CreateProgressDisplay() {
  SetWindowSubclass(txtMain, &ProgressOverEmptyBox, kProgressSubclass,
                    reinterpret_cast<DWORD_PTR>(&progress_text_));
}

void frmMain::ShowProgress() {
  const bool running = session_->Running();
  std::wstring progress = ToWide(session_->ProgressText());
  if (progress != progress_text_) {
    progress_text_ = std::move(progress);
    InvalidateRect(txtMain, nullptr, TRUE);
  }
  EnableMenuItem(menu_, IDM_STOP_LISTING, MF_BYCOMMAND | (running ? MF_ENABLED : MF_GRAYED));
  if (running == taskbar_busy_) return;
  taskbar_busy_ = running;
  if (!taskbar_ && running) {
    // Where the shell has no taskbar list (an older one), the button simply stays as it is.
    CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                     reinterpret_cast<void**>(&taskbar_));
    if (taskbar_ && FAILED(taskbar_->HrInit())) {
      taskbar_->Release();
      taskbar_ = nullptr;
    }
  }
  if (taskbar_) taskbar_->SetProgressState(window_, running ? TBPF_INDETERMINATE : TBPF_NOPROGRESS);
}

void frmMain::ReleaseTaskbar() {
  if (taskbar_) taskbar_->Release();
  taskbar_ = nullptr;
}

}  // namespace ledgerly
