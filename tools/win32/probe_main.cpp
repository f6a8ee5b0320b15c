// win32-probe: looks at the programs' windows from inside Wine (or Windows) for the end-to-end
// tests, the way the system itself sees them. One command a run. Exit code 0 when the command's
// check holds, 1 when it does not (or its window is missing), 2 on bad use, 3 for clipboard
// trouble, 4 when a file cannot be written. Titles, classes and texts are UTF-8.
//
//   window CLASS TITLE [--wait SECONDS]   "key=value" facts: styles, rectangle, client, DPI
//   wait TITLE SECONDS                    a visible top-level window TITLE appears in time
//   dump TITLE                            the window, its controls and its menus
//   timer-is-ignored CLASS TITLE ID       a WM_TIMER with that id neither repaints nor moves it
//   clipboard                             CF_UNICODETEXT as UTF-8, byte for byte
//   set-clipboard TEXT                    puts TEXT on the clipboard
//   shot TITLE FILE.png                   the window as it is on the screen
//   tooltip TITLE                         the text of the tooltip the window shows now
//   answers TITLE MS                      the window handles a message within MS milliseconds
//   close TITLE [--wait MS]               what the close box sends; with --wait, that the
//                                         window's process ends within MS milliseconds
//   end-session TITLE [--wait MS]         what the end of the user's session sends, likewise
//   first-batch EXE FOLDER                starts ledgerly EXE in FOLDER; time to its first batch
//   run COMMAND-LINE                      starts a program with exactly that command line, as
//                                         Explorer does with a verb's command
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clipboard.h"
#include "find_window.h"
#include "probe_text.h"
#include "first_batch.h"
#include "screenshot.h"
#include "window_messages.h"
#include "window_report.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: win32-probe COMMAND ...; the commands are listed at the head of "
               "tools/win32/probe_main.cpp\n");
  return 2;
}

int RunCommandLine(const char* line) {
  std::wstring command = Wide(line);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 1;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

// "found=1" and the window, or "found=0" and nullptr; the scripts read either.
HWND ReportFound(HWND window) {
  std::printf("found=%d\n", window ? 1 : 0);
  return window;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Physical pixels, whatever the screen's scale: the scripts compare them with the X screen.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "window" && (argc == 4 || (argc == 6 && std::strcmp(argv[4], "--wait") == 0))) {
    const double seconds = argc == 6 ? std::atof(argv[5]) : 0;
    HWND window = ReportFound(WaitForTopLevel(argv[2], argv[3], seconds));
    if (!window) return 1;
    PrintWindowFacts(window);
    return 0;
  }
  if (command == "wait" && argc == 4)
    return WaitForTopLevel(nullptr, argv[2], std::atof(argv[3])) ? 0 : 1;
  if (command == "dump" && argc == 3) {
    PrintWindowDump(RequireTopLevel(argv[2]));
    return 0;
  }
  if (command == "timer-is-ignored" && argc == 5) {
    HWND window = ReportFound(FindTopLevel(argv[2], argv[3]));
    if (!window) return 1;
    return CheckTimerIsIgnored(window, static_cast<UINT_PTR>(std::strtoul(argv[4], nullptr, 10)));
  }
  if (command == "clipboard" && argc == 2) return PrintClipboardText();
  if (command == "set-clipboard" && argc == 3) return SetClipboardText(argv[2]);
  if (command == "shot" && argc == 4) return SaveWindowShot(RequireTopLevel(argv[2]), argv[3]);
  if (command == "tooltip" && argc == 3) return PrintShownTooltip(RequireTopLevel(argv[2]));
  if (command == "answers" && argc == 4) {
    return CheckAnswers(RequireTopLevel(argv[2]), static_cast<UINT>(std::strtoul(argv[3], nullptr, 10)));
  }
  const bool waits = argc == 5 && std::strcmp(argv[3], "--wait") == 0;
  if ((command == "close" || command == "end-session") && (argc == 3 || waits)) {
    HWND window = RequireTopLevel(argv[2]);
    HANDLE process = waits ? OpenWindowProcess(window) : nullptr;
    const DWORD since = GetTickCount();
    if (command == "close") {
      PostCloseBox(window);
    } else {
      SendEndOfSession(window);
    }
    if (!waits) return 0;
    return WaitForProcessEnd(window, process, since, static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10)));
  }
  if (command == "first-batch" && argc == 4) return MeasureFirstBatch(argv[2], argv[3]);
  if (command == "run" && argc == 3) return RunCommandLine(argv[2]);
  return Usage();
}
