// frmMain's part in where the user stands in a listing: lblInfo's tooltip and its hand
// pointer while a next batch exists, Edit > Show Next Batch offered only then, and Edit >
// Copy Whole Listing, which offers the clipboard the whole listing or nothing.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <algorithm>

#include "clipboard_opening.h"
#include "frm_main.h"
#include "listing_status_text.h"
#include "resource_ids.h"
#include "wide_text.h"

namespace ledgerly {
namespace {

TOOLINFOW InfoTool(HWND window, HWND label) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(label);
  return tool;
}

// The text as CF_UNICODETEXT memory, or null when it cannot be had whole.
HGLOBAL ClipboardMemory(const std::u16string& text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  if (!memory) return nullptr;
  auto* target = static_cast<char16_t*>(GlobalLock(memory));
  if (!target) {
    GlobalFree(memory);
    return nullptr;
  }
  std::copy(text.begin(), text.end(), target);
  target[text.size()] = u'\0';
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

void frmMain::CreateInfoTooltip(HINSTANCE instance) {
  info_tooltip_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
  if (!info_tooltip_) return;
  TOOLINFOW tool = InfoTool(window_, lblInfo);
  tool.lpszText = info_tooltip_text_.data();
  SendMessageW(info_tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void frmMain::SetInfoTooltip(const std::u16string& text) {
  info_tooltip_text_ = ToWide(text);
  if (!info_tooltip_) return;
  TOOLINFOW tool = InfoTool(window_, lblInfo);
  tool.lpszText = info_tooltip_text_.data();  // the tooltip keeps a copy
  SendMessageW(info_tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void frmMain::ShowListingStatus(const ListingStatus& status) {
  SetInfoTooltip(info_note_.Tooltip(status));
  has_next_batch_ = status.has_next;
  EnableMenuItem(menu_, IDM_NEXT_BATCH, MF_BYCOMMAND | (has_next_batch_ ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu_, IDM_SAVE_LISTING_AS, MF_BYCOMMAND | (status.listed ? MF_ENABLED : MF_GRAYED));
  // The pointer already over the label changes now, not at the next move.
  POINT at{};
  GetCursorPos(&at);
  if (WindowFromPoint(at) == lblInfo) {
    SendMessageW(lblInfo, WM_SETCURSOR, reinterpret_cast<WPARAM>(lblInfo),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
}

bool frmMain::SetCursorForInfo(HWND under) {
  if (under != lblInfo || !has_next_batch_) return false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

void frmMain::CopyWholeListing() {
  // Nothing changes when the text cannot be had whole: not the clipboard, not txtMain.
  HGLOBAL memory = nullptr;
  if (std::optional<std::u16string> text =
          session_->listing().WholeListingText(environment_.clipboard_limit)) {
    memory = ClipboardMemory(*text);
  }
  if (!memory) {
    SetInfoTooltip(kWholeListingTooLarge);
    return;
  }
  if (!OpenClipboardPatiently(window_)) {
    GlobalFree(memory);
    SetInfoTooltip(kClipboardBusy);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, memory)) {
    GlobalFree(memory);
    SetInfoTooltip(kWholeListingTooLarge);
  }
  CloseClipboard();
}

}  // namespace ledgerly
