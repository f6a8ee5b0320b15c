// frmMain's part in folders that come from outside the window and in the listing saved as a
// file: the folder named on the command line (as Explorer's "List with Ledgerly" names it),
// folders dropped onto the window, the note in lblInfo's tooltip when a folder cannot be
// opened, and File > Save Listing As.
#include <windows.h>
// After windows.h, whose types they use.
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <limits>
#include <vector>

#include "about_text.h"
#include "frm_main.h"
#include "listing_file.h"
#include "resource_ids.h"
#include "wide_text.h"
#include "win32_paths.h"

namespace ledgerly {
namespace {

// The shell's and the common dialogs' libraries are bound when a drop or a save first needs
// them, from the system's folder alone. Imported, the loader would look for each of them, and
// for every library they need, beside the program first: started from a slow share, that is a
// round trip to the share for each before the window shows.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

// The whole path the system makes of `path` against the current folders (of each drive too).
std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return full;
}

}  // namespace

void frmMain::OpenFromCommandLine(const std::wstring& path) {
  std::wstring given = path;
  // "%V" of a drive is "C:\", and quoted on a command line its backslash escapes the quote: the
  // argument arrives as C:". No path ends in a quote, so that one stands for the backslash.
  if (!given.empty() && given.back() == L'"') given.back() = L'\\';
  const std::u16string whole =
      AbsolutePath(ToU16(FullPath(given)), ToU16(environment_.working_dir), kWindowsPaths);
  const OpenOutcome outcome = OpenFolderOf(*this, whole, kWindowsPaths, KindOfPath);
  if (outcome != OpenOutcome::kOpened) ShowNote(OpenFailureNote(outcome, whole));
}

void frmMain::AcceptFolderDrops() {
  // What DragAcceptFiles does, without binding the shell's library at every start.
  SetWindowLongPtrW(window_, GWL_EXSTYLE, GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
}

void frmMain::OnDropFiles(HDROP drop) {
  static const auto query = SystemFunction<decltype(&DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
  static const auto finish = SystemFunction<decltype(&DragFinish)>(L"shell32.dll", "DragFinish");
  if (!query || !finish) return;
  std::vector<std::u16string> paths;
  const UINT count = query(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(query(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(query(drop, i, path.data(), static_cast<UINT>(path.size())));
    if (!path.empty()) paths.push_back(ToU16(path));
  }
  finish(drop);
  const std::optional<std::u16string> folder = DroppedFolder(paths, kWindowsPaths, KindOfPath);
  if (!folder) return;
  const OpenOutcome outcome = OpenFolderOf(*this, *folder, kWindowsPaths, KindOfPath);
  if (outcome != OpenOutcome::kOpened) {
    ShowNote(OpenFailureNote(outcome, *folder));
    return;
  }
  ListOpenedFolder();
}

void frmMain::ListOpenedFolder() {
  session_->ListOpenedFolder([this] { return WatchedPath(); }, [this] { return OptionsNow(); });
}

void frmMain::ShowNote(std::u16string note) {
  info_note_.Set(std::move(note), session_->listing().Status());
  // The note stands on a line of its own over the listing's status.
  if (info_tooltip_) {
    SendMessageW(info_tooltip_, TTM_SETMAXTIPWIDTH, 0, MulDiv(480, static_cast<int>(dpi_), 96));
  }
  SetInfoTooltip(info_note_.Tooltip(session_->listing().Status()));
}

void frmMain::SaveListingAs() {
  if (!session_->listing().Status().listed) return;
  const std::wstring listed = WideFromEnginePath(session_->watched().sLastPath);
  const std::u16string name = ListingFileName(ToU16(listed), kWindowsPaths);
  // The dialog opens where the last listing was saved, at first in the listed folder.
  const std::wstring folder = save_folder_.empty() ? listed : save_folder_;
  std::vector<wchar_t> file(32768, L'\0');
  std::copy(name.begin(), name.end(), file.begin());
  std::wstring filter = ToWide(kTextFilesFilter);
  filter += L" (*.txt)";
  filter += L'\0';
  filter += L"*.txt";
  filter += L'\0';
  filter += ToWide(kAllFilesFilter);
  filter += L" (*.*)";
  filter += L'\0';
  filter += L"*.*";
  filter += L'\0';
  const std::wstring title = ToWide(kSaveDialogTitle);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.c_str();  // ends in two nulls: its own and the string's
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"txt";
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                 OFN_HIDEREADONLY | OFN_ENABLESIZING;
  static const auto save_dialog =
      SystemFunction<decltype(&GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
  if (!save_dialog || !save_dialog(&dialog)) return;
  const std::u16string target = ToU16(file.data());
  save_folder_ = ToWide(FolderOfPath(target, kWindowsPaths));

  std::unique_ptr<FileReplacement> replacement = NewFileReplacement();
  SaveError error = SaveError::kNoMemory;
  if (const std::optional<std::u16string> text =
          session_->listing().WholeListingText(std::numeric_limits<std::size_t>::max() / 4)) {
    error = SaveListing(*replacement, target, *text, LineEnd::kCrLf);
  }
  if (error == SaveError::kNone) return;
  const unsigned long system_error = replacement->last_system_error();
  replacement.reset();  // the half-written file goes before the user reads why
  MessageBoxW(window_, ToWide(SaveFailureText(error, target, system_error)).c_str(),
              ToWide(kAboutTitle).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace ledgerly
