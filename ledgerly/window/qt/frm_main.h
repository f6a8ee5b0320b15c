// frmMain, the one window of ledgerly: the drive list, the directory list and the status
// label on the left, the listing on the right, a menu bar, and the 100 ms timer whose
// change watcher lists the directory list's path. It implements ListingWindow for the
// listing engine and keeps the logic in the plain files it calls (layout, options,
// watcher, start drive, clipboard text).
#pragma once

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "change_watcher.h"
#include "clickable_label.h"
#include "clipboard_offer.h"
#include "directory_tree_model.h"
#include "drive_items.h"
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
  // Paths are the system's bytes: a folder's name need not be UTF-8.
  std::string program_dir;  // the folder that holds the program file
  std::string working_dir;  // the process's current directory
  QStringList drive_items;  // the drive list, "/" first
  // The longest text, in UTF-16 units, that the clipboard is offered; memory is the real bound.
  std::size_t clipboard_limit = std::numeric_limits<std::size_t>::max() / 4;
  // One offer of a text to the clipboard; true when it took it.
  std::function<bool(const QString&)> offer_to_clipboard = OfferToClipboard;
};

class frmMain : public QMainWindow, public ListingWindow, private FormLists {
  Q_OBJECT
 public:
  explicit frmMain(const WindowEnvironment& environment, QWidget* parent = nullptr);
  ~frmMain() override;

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

  // The directory list's path as the system's bytes: its current item, else the folder it
  // shows.
  std::string DirPathBytes() const;
  // Moves the directory list to the absolute `path`; false when that is no directory.
  bool SetDirPathBytes(const std::string& path);
  // The same as text, for paths that are text (a name that is not UTF-8 does not survive).
  QString DirPath() const;
  bool SetDirPath(const QString& path);

  const std::string& last_path() const { return session_->watched().sLastPath; }
  std::uint32_t last_scan_tick() const { return session_->watched().lLastScanTick; }
  const Listing& listing() const { return session_->listing(); }
  // A listing is being gathered; the window shows its progress meanwhile.
  bool listing_running() const { return session_->Running(); }

  static QString AboutText();

  // Writes the four check marks to the settings store, as the window's Unload does.
  void SaveOptionsToStore();
  // The same, as the marks stood at their last change, callable from any thread, also once
  // the window is gone: for a program that must end while this thread is stuck.
  std::function<void()> OptionSaverForAnyThread() const;

  // The path named on the command line (the system's bytes, relative to the working folder):
  // the lists open on its folder, which the watcher's first tick lists, or lblInfo's tooltip
  // says why not. Called before the window is shown.
  void OpenFromCommandLine(const std::string& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // frm_main_files.cpp: folders dropped onto the window.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // frm_main_design.cpp
  void ApplyDesign();
  void CreateControls();
  void CreateMenus();
  QAction* OptionAction(Option option) const;

  // FormLists: the drive list and the directory list as Load and the drive change use them,
  // paths one byte a unit.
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

  void LoadForm();
  void LayOutForm();
  void ChangeDrive(int index);
  void WatchForChange();
  void ToggleOption();
  void SelectAll();
  void Copy();
  void ShowNextBatch();
  void CopyWholeListing();
  void StopListing();
  // The progress of a running listing in the empty text box, and Stop Listing offered.
  void ShowProgress();
  void KeepOptionsForAnyThread();
  // lblInfo's tooltip says that the clipboard refused the text and nothing was copied.
  void ShowClipboardBusy();
  void ShowAbout();
  // frm_main_files.cpp
  // A folder dropped anywhere on the window opens there.
  void AcceptFolderDrops();
  void ListOpenedFolder();
  void ShowNote(std::u16string note);
  void SaveListingAs();

  WindowEnvironment environment_;
  float pixel_factor_ = 15;
  // Linux keeps no current directory per drive: each drive remembers the folder the
  // directory list last showed on it, and a drive chosen again opens there.
  DriveDirectories drive_directories_;
  // The watcher's record, the running listing and the one the user reads.
  std::unique_ptr<ListingSession> session_;
  // The check marks, one bit each in the order of kOptionKeys, for OptionSaverForAnyThread.
  std::shared_ptr<std::atomic<unsigned>> option_bits_ = std::make_shared<std::atomic<unsigned>>(0);
  // The listing text as the engine gave it, CR LF intact; the box holds it as paragraphs.
  std::u16string shown_text_;
  bool busy_ = false;
  bool first_batch_reported_ = false;
  // Why a folder from outside was not opened, on the first line of lblInfo's tooltip.
  InfoNote info_note_;
  // Where the last listing was saved; the save dialog opens there again.
  QString save_folder_;

  QComboBox* driveMain = nullptr;
  QTreeView* dirMain = nullptr;
  DirectoryTreeModel* dir_model_ = nullptr;
  ClickableLabel* lblInfo = nullptr;
  QPlainTextEdit* txtMain = nullptr;
  QTimer* tmrMain = nullptr;

  QAction* mnuSaveListingAs = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuSelectAll = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuNextBatch = nullptr;
  QAction* mnuCopyWholeListing = nullptr;
  QAction* mnuStopListing = nullptr;
  QAction* mnuExtension = nullptr;
  QAction* mnuFileSize = nullptr;
  QAction* mnuSubDirs = nullptr;
  QAction* mnuSort = nullptr;
  QAction* mnuAbout = nullptr;
};

}  // namespace ledgerly
