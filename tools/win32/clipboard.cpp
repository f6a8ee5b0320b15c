#include "clipboard.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "probe_text.h"

namespace {

// The program under test may hold the clipboard open a moment after it copies.
bool OpenClipboardSoon() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(20);
  }
  return false;
}

// Through the handle, not the C runtime, whose text mode would turn LF into CR LF.
void WriteStdout(const std::string& bytes) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
}

}  // namespace

int PrintClipboardText() {
  if (!OpenClipboardSoon()) {
    std::fprintf(stderr, "the clipboard cannot be opened\n");
    return 3;
  }
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) {
    CloseClipboard();
    std::fprintf(stderr, "no CF_UNICODETEXT on the clipboard\n");
    return 3;
  }
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  const std::wstring copy = text ? text : L"";
  GlobalUnlock(data);
  CloseClipboard();
  WriteStdout(Utf8(copy));
  return 0;
}

int SetClipboardText(const char* utf8) {
  const std::wstring text = Wide(utf8);
  if (!OpenClipboardSoon()) return 3;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  return 0;
}
