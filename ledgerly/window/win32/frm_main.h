// frmMain on Windows, the one window of ledgerly: the drive list, the directory list and
// the status label on the left, the listing on the right, the menu bar with its shortcuts,
// and the 100 ms timer whose change watcher lists the directory list's path. It implements
// ListingWindow for the listing engine and keeps the logic in the shared plain files it
// calls (layout, options, watcher, start drive, drive folders, clipboard text).
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <shobjidl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "change_watcher.h"
#include "folder_list.h"
#include "form_lists.h"
#include "info_note.h"
#include "listing.h"
#include "listing_session.h"
#include "listing_window.h"
#include "opened_folder.h"
#include "tick_source.h"

namespace ledgerly {

// What the window takes from the machine, so tests can hand in their own.
struct WindowEnvironment {
  FileSystem* file_system = nullptr;
  // A file system for each listing, which runs on a thread of its own; the native one when
  // not set.
  ListingSession::FileSystemFactory new_file_system;
  TickSource* ticks = nullptr;
  std::wstring program_dir;                 // the folder that holds ledgerly.exe
  std::wstring working_dir;                 // the process's current directory
  std::vector<std::u16string> drive_items;  // "c:", "d: [DATA]", ...
  HKEY settings_root = HKEY_CURRENT_USER;
  std::wstring settings_key;  // below settings_root
  // The longest text, in UTF-16 units, that the clipboard is offered; memory is the real bound.
  std::size_t clipboard_limit = std::numeric_limits<std::size_t>::max() / 4;
};

class frmMain : public ListingWindow, private FormLists {
 public:
  explicit frmMain(const WindowEnvironment& environment);
  ~frmMain() override;
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  // Creates the window and its controls at their design places and runs Load; the window
  // is not shown yet. False when the window system refused.
  bool Create(HINSTANCE instance);
  // Shows the window (its first layout) and starts the timer.
  void Show(int show_command);
  // The message loop's keyboard step: the menu shortcuts first, then moving between the
  // controls. True when the message was handled.
  bool PreTranslate(MSG* message);

  // ListingWindow
  void SetListingText(std::u16string text) override;
  void SetInfoCaption(const std::u16string& caption) override;
  void RepaintInfo() override;
  void SetBusyPointer(bool busy) override;
  void ShowListingStatus(const ListingStatus& status) override;
  bool IsChecked(Option option) const;
  // Lists sLastPath under the check marks as they stand.
  void RefreshListing();
  // The check marks as a listing that starts now takes them.
  ListingOptions OptionsNow() const;
  // A listing is being gathered; the window shows its progress meanwhile.
  bool listing_running() const { return session_->Running(); }

  // The path named on the command line (relative to the working folder, or to a drive's own):
  // the lists open on its folder, which the watcher's first tick lists, or lblInfo's tooltip
  // says why not. Called between Create and Show.
  void OpenFromCommandLine(const std::wstring& path);

  // For tests: the window, and the folder its directory list is on.
  HWND hwnd() const { return window_; }
  const std::wstring& DirPath() const { return dirMain.Path(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT OnMessage(HWND window, UINT message, WPARAM w, LPARAM l);
  void RecoverFromFailure() noexcept;

  // FormLists: the drive list and the directory list as Load and the drive change use them.
  void RestoreOptions() override;
  int DriveCount() const override;
  std::u16string DriveText(int index) const override;
  std::u16string DriveMount(int index) const override;
  void SelectDrive(int index) override;
  void SelectDriveOf(const std::u16string& path) override;
  std::u16string DriveCurrentDirectory(const std::u16string& mount) const override;
  std::u16string DriveRoot(const std::u16string& mount) const override;
  bool SetDirPath(const std::u16string& path) override;
  bool HasDirPath() const override;

  // frm_main_design.cpp
  void CreateControls(HINSTANCE instance);
  void ApplyDpi(UINT dpi);
  void PlaceAtDesign();
  void SizeClientToDesign();
  int DroppedListPixels() const;

  void LoadForm();
  void LayOutForm();
  void UnloadForm();
  void SaveOptionsToStore();
  void OpenSelectedFolder();
  std::string WatchedPath() const;
  void WatchForChange();
  void OnCommand(int id, int code, HWND control);
  void ToggleOption(UINT item);
  void SelectAll();
  void Copy();
  void CopyWholeListing();
  void ShowAbout();
  // frm_main_progress.cpp: the progress of a running listing, Stop Listing offered.
  void CreateProgressDisplay();
  void ShowProgress();
  void ReleaseTaskbar();
  bool SetCursorForBusy();
  // frm_main_status.cpp: lblInfo's tooltip and pointer.
  void CreateInfoTooltip(HINSTANCE instance);
  void SetInfoTooltip(const std::u16string& text);
  bool SetCursorForInfo(HWND under);
  // frm_main_files.cpp: folders from outside, the note about them, Save Listing As.
  void AcceptFolderDrops();
  void OnDropFiles(HDROP drop);
  void ListOpenedFolder();
  void ShowNote(std::u16string note);
  void SaveListingAs();

  WindowEnvironment environment_;
  HWND window_ = nullptr;
  HMENU menu_ = nullptr;
  HACCEL accelerators_ = nullptr;
  UINT dpi_ = 96;
  float pixel_factor_ = 15;
  HFONT control_font_ = nullptr;
  HFONT label_font_ = nullptr;
  HWND focus_before_deactivation_ = nullptr;

  // Where a listing's thread posts its end; null before the window exists and once it is gone.
  std::atomic<HWND> wake_target_{nullptr};
  // The watcher's record, the running listing and the one the user reads.
  std::unique_ptr<ListingSession> session_;
  std::wstring progress_text_;
  ITaskbarList3* taskbar_ = nullptr;
  bool taskbar_busy_ = false;
  // The batch as the engine gave it; the text box holds exactly these units.
  std::u16string shown_text_;
  bool busy_ = false;
  // A next batch exists: the hand over lblInfo, Show Next Batch enabled.
  bool has_next_batch_ = false;
  HWND info_tooltip_ = nullptr;
  std::wstring info_tooltip_text_;
  // Why a folder from outside was not opened, on the first line of lblInfo's tooltip.
  InfoNote info_note_;
  // Where the last listing was saved; the save dialog opens there again.
  std::wstring save_folder_;

  HWND driveMain = nullptr;
  FolderList dirMain;
  HWND txtMain = nullptr;
  HWND lblInfo = nullptr;
};

}  // namespace ledgerly
