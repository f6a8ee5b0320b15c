// frmMain on Windows, the one window of ledgerly: the drive list, the directory list and
// the status label on the left, the listing on the right, the menu bar with its shortcuts,
// and the 100 ms timer whose change watcher lists the directory list's path. It implements
// ListingWindow for the listing engine and keeps the logic in the shared plain files it
// calls (layout, options, watcher, start drive, drive folders, clipboard text).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drive_items.h"
#include "folder_list.h"
#include "listing.h"
#include "listing_window.h"
#include "tick_source.h"

namespace ledgerly {

// What the window takes from the machine, so tests can hand in their own.
struct WindowEnvironment {
  FileSystem* file_system = nullptr;
  TickSource* ticks = nullptr;
  std::wstring program_dir;                // the folder that holds ledgerly.exe
  std::wstring working_dir;                // the process's current directory
  std::vector<std::u16string> drive_items;  // "c:", "d: [DATA]", ...
  HKEY settings_root = HKEY_CURRENT_USER;
  std::wstring settings_key;               // below settings_root
};

class frmMain : public ListingWindow {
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
  bool IsChecked(Option option) const;
  // Lists sLastPath under the check marks as they stand.
  void RefreshListing();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);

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
  void ChangeDrive(int index);
  bool SetDirPath(const std::wstring& path);
  void SelectDriveQuietly(const std::wstring& path);
  void OpenSelectedFolder();
  void WatchForChange();
  void OnCommand(int id, int code, HWND control);
  void ToggleOption(UINT item);
  void SelectAll();
  void Copy();
  void ShowAbout();
  bool SetCursorForBusy();

  WindowEnvironment environment_;
  HWND window_ = nullptr;
  HMENU menu_ = nullptr;
  HACCEL accelerators_ = nullptr;
  UINT dpi_ = 96;
  float pixel_factor_ = 15;
  HFONT control_font_ = nullptr;
  HFONT label_font_ = nullptr;
  HWND focus_before_deactivation_ = nullptr;

  DriveDirectories drive_directories_;
  Listing listing_;
  // The directory listed last, as the file system's path.
  std::string sLastPath;
  std::uint32_t lLastScanTick = 0;
  // The batch as the engine gave it; the text box holds exactly these units.
  std::u16string shown_text_;
  bool busy_ = false;

  HWND driveMain = nullptr;
  FolderList dirMain;
  HWND txtMain = nullptr;
  HWND lblInfo = nullptr;
};

}  // namespace ledgerly
