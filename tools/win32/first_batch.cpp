#include "first_batch.h"

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdio>
#include <string>

#include "find_window.h"
#include "probe_text.h"
#include "resource_ids.h"

int MeasureFirstBatch(const char* exe, const char* folder) {
  std::wstring command = L"\"" + Wide(exe) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // The program gets none of our standard handles. Under Wine it would otherwise hold our
  // standard output for as long as it runs, and a script reading our figures through a
  // pipe would wait for the program's end, not for them.
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  auto elapsed_ms = [&] {
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      Wide(folder).c_str(), &startup, &process)) {
    std::fprintf(stderr, "cannot start %s\n", exe);
    return 2;
  }
  HWND window = nullptr;
  double window_ms = 0;
  while (elapsed_ms() < 60000) {
    if (!window && (window = FindTopLevel(nullptr, "Ledgerly"))) window_ms = elapsed_ms();
    if (window) {
      HWND text = GetDlgItem(window, IDC_TXT_MAIN);
      if (text && SendMessageW(text, WM_GETTEXTLENGTH, 0, 0) > 0) {
        const double batch_ms = elapsed_ms();
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof(memory);
        K32GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory));
        std::printf(
            "window_ms=%.0f first_batch_ms=%.0f working_set_kib=%llu peak_working_set_kib=%llu\n",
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
