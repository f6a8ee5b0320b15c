// ledgerly: lists the files of a directory, and if asked of all directories below it,
// as plain text that can be selected and copied.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <string>

#include "frm_main.h"
#include "listing_session.h"
#include "logical_drives.h"
#include "registry_options.h"
#include "tick_source.h"
#include "win32_file_system.h"

namespace {

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The folder that holds the program, "D:\" when it lies at a drive's root.
std::wstring ProgramDirectory() {
  std::wstring path = ModulePath();
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return path;
  path.resize(slash);
  if (path.size() == 2 && path[1] == L':') path += L'\\';
  return path;
}

std::wstring WorkingDirectory() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(needed, L'\0');
  path.resize(GetCurrentDirectoryW(needed, path.data()));
  return path;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  // A drive with no medium answers with a failure, never with a box that asks for a disk.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The bar classes bring the tooltip lblInfo shows.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  ledgerly::Win32FileSystem file_system;
  ledgerly::SystemTickSource ticks;
  ledgerly::WindowEnvironment environment;
  environment.file_system = &file_system;
  environment.ticks = &ticks;
  environment.program_dir = ProgramDirectory();
  environment.working_dir = WorkingDirectory();
  environment.drive_items = ledgerly::LogicalDriveItems();
  environment.settings_key = ledgerly::SettingsKeyPath();

  // The taskbar button shows that a listing runs through the shell's COM objects, and the save
  // dialog shows folders through the shell's views: both in this thread's apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  MSG message{};
  {
    ledgerly::frmMain form(environment);
    if (!form.Create(instance)) return 1;
    // `ledgerly.exe PATH` (Explorer's "List with Ledgerly") opens on that folder; the C
    // runtime has split the command line as the system's own rules do.
    if (__argc > 1) form.OpenFromCommandLine(__wargv[1]);
    form.Show(show_command);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (form.PreTranslate(&message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // A listing stuck in a search of a share that went away would run on into the static
  // destructors; the options are saved, so the process ends here without them.
  if (ledgerly::ListingSession::LiveListingThreads() > 0) {
    ExitProcess(static_cast<UINT>(message.wParam));
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return static_cast<int>(message.wParam);
}
