// ledgerly-probe.exe: looks at ledgerly's window from inside the same Wine prefix, as the
// end-to-end tests need it: what the window and its controls hold, the clipboard's text
// exactly as Windows programs see it, a screenshot, the messages a close box or the end of
// the session send, and the time from start to the first batch.
//
//   ledgerly-probe wait TITLE SECONDS         a visible top-level window TITLE appears
//   ledgerly-probe dump TITLE                 the window, its controls and its menus
//   ledgerly-probe clipboard                  CF_UNICODETEXT as UTF-8, byte for byte
//   ledgerly-probe set-clipboard TEXT         puts TEXT on the clipboard
//   ledgerly-probe shot TITLE FILE.png        the window as it is on the screen
//   ledgerly-probe close TITLE                what the close box sends
//   ledgerly-probe end-session TITLE          what the end of the user's session sends
//   ledgerly-probe first-batch EXE FOLDER     starts EXE in FOLDER; time to its first batch
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resource_ids.h"

namespace {

// The first call only measures the UTF-8 size and the second fills the buffer. Empty text returns
// early because a zero-length conversion reports 0, which would otherwise look like a failure.
std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// A length of -1 makes both counts include the terminating null, so the result is cut one unit
// shorter: "ab" gives size 3, then length 2.
std::wstring Wide(const char* text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
  out.resize(static_cast<std::size_t>(size) - 1);
  return out;
}

// CR and LF shown as \r and \n, so a line of the dump stays one line.
std::string Quoted(std::wstring_view text) {
  std::string out = "\"";
  // Escaping on UTF-8 bytes is exact, because every byte of a multi-byte sequence is 0x80 or above
  // and never equals CR or LF.
  for (char c : Utf8(text)) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

// The bytes go to the standard output handle unchanged, so a reader gets exactly the UTF-8 the
// conversion produced.
void WriteOut(const std::string& bytes) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
}

// Any class matches, and a hidden window counts as absent.
HWND FindTopLevel(const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  return window && IsWindowVisible(window) ? window : nullptr;
}

// Unlike the other failures, a missing window ends the probe here with exit code 2.
HWND RequireWindow(const char* title) {
  HWND window = FindTopLevel(Wide(title).c_str());
  if (!window) {
    std::fprintf(stderr, "no window \"%s\"\n", title);
    std::exit(2);
  }
  return window;
}

std::wstring MessageText(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // One extra unit leaves room for the null that WM_GETTEXT writes. The text is then cut to the
  // count actually copied, which may be shorter if the text changed between the two messages.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  // Names longer than 127 characters are cut to fit the buffer.
  GetClassNameW(window, name, 128);
  return name;
}

RECT ScreenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// Walks the menu depth first and names each item by its position path. For example, "/0/2" is the
// third item of the first submenu. An item that opens a submenu has no command ID, so
// GetMenuItemID reports it as id=-1.
void DumpMenu(HMENU menu, const std::string& path) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    const UINT id = GetMenuItemID(menu, i);
    const std::string here = path + "/" + std::to_string(i);
    std::printf("menu %s id=%d checked=%d text=%s\n", here.c_str(), static_cast<int>(id),
                (state & MF_CHECKED) ? 1 : 0, Quoted(text).c_str());
    if (HMENU sub = GetSubMenu(menu, i)) DumpMenu(sub, here);
  }
}

// Prints one line for the window, its client origin and focused control, then one line per child
// control followed by combo and list items, and finally the menu tree.
int Dump(const char* title) {
  HWND window = RequireWindow(title);
  RECT client{};
  GetClientRect(window, &client);
  const RECT frame = ScreenRect(window);
  std::printf("window class=%s style=0x%08lx exstyle=0x%08lx client=%ldx%ld dpi=%u frame=%ld,%ld,%ld,%ld iconic=%d\n",
              Utf8(ClassOf(window)).c_str(), GetWindowLongW(window, GWL_STYLE),
              GetWindowLongW(window, GWL_EXSTYLE), client.right, client.bottom,
              GetDpiForWindow(window), frame.left, frame.top, frame.right, frame.bottom,
              IsIconic(window) ? 1 : 0);
  // The client origin in screen coordinates turns each control's screen rectangle into client
  // coordinates.
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  std::printf("client-origin %ld,%ld\n", origin.x, origin.y);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof(gui);
  // The focus is read from the window's own GUI thread, since the probe's thread has no focus of
  // its own in that window. The line shows id 0 when no control has the focus.
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
  std::printf("focus id=%d\n", gui.hwndFocus ? GetDlgCtrlID(gui.hwndFocus) : 0);
  // Controls in z-order, the order in which Tab visits the ones that take the focus.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT r = ScreenRect(child);
    const int id = GetDlgCtrlID(child);
    std::printf("control id=%d class=%s style=0x%08lx exstyle=0x%08lx rect=%ld,%ld,%ld,%ld",
                id, Utf8(ClassOf(child)).c_str(), GetWindowLongW(child, GWL_STYLE),
                GetWindowLongW(child, GWL_EXSTYLE), r.left - origin.x, r.top - origin.y,
                r.right - r.left, r.bottom - r.top);
    // For the main text box, length, limit, selection and line count are printed instead of its
    // text, which can be large. EM_GETSEL packs the start in the low word and the end in the high
    // word.
    if (id == IDC_TXT_MAIN) {
      const LRESULT sel = SendMessageW(child, EM_GETSEL, 0, 0);
      std::printf(" length=%ld limit=%ld sel=%u-%u lines=%ld", static_cast<long>(SendMessageW(child, WM_GETTEXTLENGTH, 0, 0)),
                  static_cast<long>(SendMessageW(child, EM_GETLIMITTEXT, 0, 0)), LOWORD(sel), HIWORD(sel),
                  static_cast<long>(SendMessageW(child, EM_GETLINECOUNT, 0, 0)));
    } else {
      std::printf(" text=%s", Quoted(MessageText(child)).c_str());
    }
    std::printf("\n");
    if (id == IDC_DRIVE_MAIN) {
      const LRESULT count = SendMessageW(child, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        // One extra unit holds the terminating null, which the resize then drops.
        std::wstring item(static_cast<std::size_t>(SendMessageW(child, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        item.resize(item.size() - 1);
        std::printf("drive-item %ld %s\n", static_cast<long>(i), Quoted(item).c_str());
      }
      // CB_ERR, printed as -1, means no drive item is selected.
      std::printf("drive-selected %ld\n", static_cast<long>(SendMessageW(child, CB_GETCURSEL, 0, 0)));
    } else if (id == IDC_DIR_MAIN) {
      const LRESULT count = SendMessageW(child, LB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        std::wstring row(static_cast<std::size_t>(SendMessageW(child, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(child, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
        row.resize(row.size() - 1);
        std::printf("dir-row %ld %s\n", static_cast<long>(i), Quoted(row).c_str());
      }
      // LB_ERR, printed as -1, means no row is selected.
      std::printf("dir-selected %ld\n", static_cast<long>(SendMessageW(child, LB_GETCURSEL, 0, 0)));
    }
  }
  // Starting from an empty path makes the menu bar's items "/0", "/1" and so on.
  if (HMENU menu = GetMenu(window)) DumpMenu(menu, "");
  return 0;
}

int ReadClipboard() {
  // Retries for about one second (50 tries, 20 ms apart), since the program under test may still
  // hold the clipboard open.
  for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) {
    CloseClipboard();
    std::fprintf(stderr, "no CF_UNICODETEXT on the clipboard\n");
    return 3;
  }
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  // The text is copied before unlocking and closing, because the memory belongs to the clipboard
  // and is not ours to keep.
  const std::wstring copy = text ? text : L"";
  GlobalUnlock(data);
  CloseClipboard();
  WriteOut(Utf8(copy));
  return 0;
}

int SetClipboardText(const char* utf8) {
  const std::wstring text = Wide(utf8);
  if (!OpenClipboard(nullptr)) return 3;
  EmptyClipboard();
  // The size includes the terminating null. After SetClipboardData succeeds, the system owns the
  // memory, so it is not freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  return 0;
}

// A PNG of 8-bit RGB rows, its pixel data in stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> Png(int width, int height, const std::vector<std::uint8_t>& rgb) {
  // Builds the standard CRC-32 table that PNG uses for each chunk's checksum.
  std::uint32_t table[256];
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  // These are the eight fixed bytes of the PNG signature.
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  // Each chunk is written as a big-endian length, then the four-letter type and the data, then a
  // CRC computed over the type and data.
  auto chunk = [&](const char* kind, const std::vector<std::uint8_t>& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(kind, kind + 4);
    body.insert(body.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : body) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc ^ 0xFFFFFFFFu);
  };
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  // These are bit depth 8, colour type 2 (RGB) and zero for compression, filter and interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk("IHDR", header);

  std::vector<std::uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    // Each row starts with filter type 0, meaning no filter, ahead of its width × 3 bytes.
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3);
  }
  // This is the zlib header for deflate with a 32K window. 0x7801 is divisible by 31, as the
  // header check requires.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // Stored blocks hold at most 65535 bytes each. For example, 200000 raw bytes give blocks of
  // 65535, 65535, 65535 and 3395. The at == 0 case writes one empty final block for empty data,
  // and the n == 0 break then stops the loop.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    // The block header byte is 1 only on the last block (BFINAL), with block type 00 meaning
    // stored. LEN and its complement NLEN follow, least significant byte first.
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                       static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (n == 0) break;
  }
  // The zlib stream ends with the Adler-32 of the uncompressed bytes, in big-endian order.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

// Copies the window's whole frame rectangle from the screen into a 32-bit DIB and converts it to
// RGB. It returns 4 when the file cannot be created.
int Shot(const char* title, const char* file) {
  HWND window = RequireWindow(title);
  const RECT r = ScreenRect(window);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A negative height makes the DIB top-down, so row 0 of bits is the top row, as PNG expects.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  // GdiFlush makes sure the BitBlt has finished before the bits are read directly.
  GdiFlush();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  const auto* bgra = static_cast<const std::uint8_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    // DIB pixels are stored as blue, green, red, unused, so the bytes are reordered into RGB.
    rgb[i * 3] = bgra[i * 4 + 2];
    rgb[i * 3 + 1] = bgra[i * 4 + 1];
    rgb[i * 3 + 2] = bgra[i * 4];
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  const std::vector<std::uint8_t> png = Png(width, height, rgb);
  HANDLE out = CreateFileW(Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 4;
  DWORD written = 0;
  WriteFile(out, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
  CloseHandle(out);
  return 0;
}

int Wait(const char* title, const char* seconds) {
  // Fractional seconds are allowed: "2.5" gives a 2500 ms deadline. The signed difference keeps
  // the test right across a tick-count wrap.
  const DWORD until = GetTickCount() + static_cast<DWORD>(std::atof(seconds) * 1000);
  const std::wstring wide = Wide(title);
  while (static_cast<std::int32_t>(until - GetTickCount()) > 0) {
    if (FindTopLevel(wide.c_str())) return 0;
    Sleep(20);
  }
  return 1;
}

// Starts EXE with FOLDER as its working directory and polls its text box until it holds
// the first batch: prints the milliseconds to the window and to the batch, and the working
// set the process then has.
int FirstBatch(const char* exe, const char* folder) {
  // Quoting the path keeps an EXE path with spaces as one program name.
  std::wstring command = L"\"" + Wide(exe) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  auto elapsed_ms = [&] {
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  };
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      Wide(folder).c_str(), &startup, &process)) {
    std::fprintf(stderr, "cannot start %s\n", exe);
    return 2;
  }
  HWND window = nullptr;
  double window_ms = 0;
  // Polls every 2 ms for up to 60 s. The window's time is recorded only at the moment it is first
  // seen.
  while (elapsed_ms() < 60000) {
    if (!window && (window = FindTopLevel(L"Ledgerly"))) window_ms = elapsed_ms();
    if (window) {
      HWND text = GetDlgItem(window, IDC_TXT_MAIN);
      // Any text at all in the text box is taken as the arrival of the first batch.
      if (text && SendMessageW(text, WM_GETTEXTLENGTH, 0, 0) > 0) {
        const double batch_ms = elapsed_ms();
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof(memory);
        K32GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory));
        std::printf("window_ms=%.0f first_batch_ms=%.0f working_set_kib=%llu peak_working_set_kib=%llu\n",
                    window_ms, batch_ms, static_cast<unsigned long long>(memory.WorkingSetSize / 1024),
                    static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return 0;
      }
    }
    Sleep(2);
  }
  std::fprintf(stderr, "no first batch within a minute\n");
  return 1;
}

}  // namespace

// Dispatches on the command name together with its exact argument count. Anything else prints
// usage and exits with 64.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "wait" && argc == 4) return Wait(argv[2], argv[3]);
  if (command == "dump" && argc == 3) return Dump(argv[2]);
  if (command == "clipboard" && argc == 2) return ReadClipboard();
  if (command == "set-clipboard" && argc == 3) return SetClipboardText(argv[2]);
  if (command == "shot" && argc == 4) return Shot(argv[2], argv[3]);
  if (command == "close" && argc == 3) {
    // The message is posted, not sent, so the probe returns without waiting for the window to
    // handle it.
    PostMessageW(RequireWindow(argv[2]), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (command == "end-session" && argc == 3) {
    HWND window = RequireWindow(argv[2]);
    // A nonzero answer means the window agrees to end. That answer is passed on in WM_ENDSESSION,
    // as the system would pass it, and then printed.
    const LRESULT agreed = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    SendMessageW(window, WM_ENDSESSION, agreed ? TRUE : FALSE, ENDSESSION_LOGOFF);
    std::printf("query-end-session=%ld\n", static_cast<long>(agreed));
    return 0;
  }
  if (command == "first-batch" && argc == 4) return FirstBatch(argv[2], argv[3]);
  std::fprintf(stderr, "usage: see the head of ledgerly_probe.cpp\n");
  return 64;
}
