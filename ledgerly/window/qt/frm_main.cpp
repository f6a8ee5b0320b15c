#include "frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <new>
#include <optional>

#include "about_text.h"
#include "change_watcher.h"
#include "layout_rule.h"
#include "listing_clipboard.h"
#include "listing_start.h"
#include "listing_status_text.h"
#include "native_file_system.h"
#include "option_keys.h"
#include "option_settings.h"
#include "path_units.h"
#include "qt_text.h"
#include "widget_geometry.h"

// "ledgerly.timing" (off unless QT_LOGGING_RULES turns it on) tells a benchmark when the
// first batch reached the screen.
Q_LOGGING_CATEGORY(lcTiming, "ledgerly.timing", QtWarningMsg)
// "ledgerly.status" (off likewise) tells an end-to-end test what lblInfo's tooltip and pointer
// became, which it cannot read from the screen.
Q_LOGGING_CATEGORY(lcStatus, "ledgerly.status", QtWarningMsg)

namespace ledgerly {
namespace {

char16_t ThousandsSeparator() {
  const QString separator = QLocale().groupSeparator();
  return separator.size() == 1 ? separator.front().unicode() : u',';
}

}  // namespace

frmMain::frmMain(const WindowEnvironment& environment, QWidget* parent)
    : QMainWindow(parent),
      environment_(environment),
      pixel_factor_(1440.0f / static_cast<float>(logicalDpiX())),
      drive_directories_(
          [&] {
            std::vector<std::u16string> mounts;
            for (const QString& item : environment.drive_items) {
              mounts.push_back(MountPathOfItem(TextAsByteUnits(item)));
            }
            return mounts;
          }(),
          ByteUnits(environment.working_dir)) {
  if (!environment_.new_file_system) {
    environment_.new_file_system = [] { return NewNativeFileSystem(); };
  }
  // Queued to the window's thread; dropped by Qt if the window is gone by then.
  session_ = std::make_unique<ListingSession>(
      *environment_.file_system, environment_.new_file_system, *this, *environment_.ticks, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
              session_->ListingEnded();
              ShowProgress();
            },
            Qt::QueuedConnection);
      });
  ApplyDesign();
  LoadForm();
}

frmMain::~frmMain() {
  // The session goes first: no listing may call back into a window half taken apart.
  session_.reset();
  if (busy_) QApplication::restoreOverrideCursor();
}

void frmMain::LoadForm() {
  // The drive is told by the start of the path, which is text wherever a drive's name is.
  RunFormLoad(
      *this,
      {ByteUnits(environment_.working_dir), ByteUnits(environment_.program_dir),
       QFile::decodeName(QByteArray::fromStdString(environment_.program_dir)).toStdU16String()});
}

void frmMain::RestoreOptions() {
  const std::unique_ptr<QSettings> store = OpenOptionStore();
  const OptionValues values = store ? ledgerly::RestoreOptions(*store) : DefaultOptions();
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    OptionAction(kOptionKeys[i].option)->setChecked(values[i]);
  }
  KeepOptionsForAnyThread();
}

int frmMain::DriveCount() const { return driveMain->count(); }

std::u16string frmMain::DriveText(int index) const {
  return driveMain->itemText(index).toStdU16String();
}

std::u16string frmMain::DriveMount(int index) const {
  return MountPathOfItem(TextAsByteUnits(driveMain->itemText(index)));
}

void frmMain::SelectDrive(int index) {
  if (driveMain->currentIndex() == index) {
    ChangeDrive(index);
  } else {
    driveMain->setCurrentIndex(index);  // its Change is ChangeDrive
  }
}

void frmMain::SelectDriveOf(const std::u16string& path) {
  const auto drive = drive_directories_.DriveOf(path);
  if (!drive) return;
  std::vector<std::u16string> item_units;
  for (int i = 0; i < driveMain->count(); ++i) {
    item_units.push_back(TextAsByteUnits(driveMain->itemText(i)));
  }
  if (const auto item = ItemOfMountPath(item_units, *drive)) {
    const QSignalBlocker quiet(driveMain);
    driveMain->setCurrentIndex(*item);
  }
}

std::u16string frmMain::DriveCurrentDirectory(const std::u16string& mount) const {
  return drive_directories_.CurrentDirectory(mount);
}

std::u16string frmMain::DriveRoot(const std::u16string& mount) const { return mount; }

bool frmMain::SetDirPath(const std::u16string& path) { return SetDirPathBytes(UnitBytes(path)); }

bool frmMain::HasDirPath() const { return dirMain->currentIndex().isValid(); }

std::string frmMain::DirPathBytes() const {
  const QModelIndex current = dirMain->currentIndex();
  return dir_model_->PathOf(current.isValid() ? current : dirMain->rootIndex());
}

bool frmMain::SetDirPathBytes(const std::string& path) {
  const QModelIndex index = dir_model_->IndexOfPath(path);
  if (!index.isValid()) return false;
  // The tree shows the selected drive; a folder elsewhere widens it to the whole system.
  QModelIndex root = dirMain->rootIndex();
  QModelIndex up = index;
  while (up.isValid() && up != root) up = up.parent();
  if (up != root) dirMain->setRootIndex(dir_model_->IndexOfPath("/"));
  dirMain->setCurrentIndex(index);
  dirMain->scrollTo(index);
  return true;
}

QString frmMain::DirPath() const {
  return QFile::decodeName(QByteArray::fromStdString(DirPathBytes()));
}

bool frmMain::SetDirPath(const QString& path) {
  return SetDirPathBytes(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

void frmMain::ChangeDrive(int index) {
  if (index < 0) return;
  // The tree shows the chosen drive.
  const QModelIndex root = dir_model_->IndexOfPath(UnitBytes(DriveMount(index)));
  if (root.isValid()) dirMain->setRootIndex(root);
  RunDriveChange(*this, index);
}

void frmMain::LayOutForm() {
  QWidget* client = centralWidget();
  const ClientArea area{static_cast<float>(client->width()) * pixel_factor_,
                        static_cast<float>(client->height()) * pixel_factor_, pixel_factor_,
                        isMinimized()};
  WidgetGeometry drive(driveMain, pixel_factor_);
  WidgetGeometry dir(dirMain, pixel_factor_);
  WidgetGeometry info(lblInfo, pixel_factor_);
  WidgetGeometry text(txtMain, pixel_factor_);
  LayOutControls(area, {drive, dir, info, text});
}

void frmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  LayOutForm();
  // Scrolling works once the view has its size: after this first layout.
  QTimer::singleShot(0, this, [this] { dirMain->scrollTo(dirMain->currentIndex()); });
  if (!tmrMain->isActive()) tmrMain->start();
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Restoring from minimized may leave the size as it was, so no resize would follow.
  if (event->type() == QEvent::WindowStateChange) LayOutForm();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) {
    LayOutForm();
  } else if (watched == txtMain && event->type() == QEvent::KeyPress) {
    // The box would copy on its own keys (Ctrl+Insert among them) with LF line ends; the
    // window's commands take those keys instead.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      Copy();
      return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
      SelectAll();
      return true;
    }
  } else if (event->type() == QEvent::ShortcutOverride) {
    // A control that handles one of the Edit menu's keys itself (an editable text box, a
    // list with its own select-all) claims the key here and the menu would never see it;
    // refusing the claim keeps those commands the menu's wherever the focus is.
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    if (pressed == mnuSelectAll->shortcut() || pressed == mnuCopy->shortcut() ||
        pressed == mnuNextBatch->shortcut() || pressed == mnuCopyWholeListing->shortcut() ||
        (pressed == mnuStopListing->shortcut() && mnuStopListing->isEnabled())) {
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
  SaveOptionsToStore();
  tmrMain->stop();
  // A listing still running is of no more use; a search stuck in the kernel is left behind.
  session_->EndListings(std::chrono::milliseconds(0));
  event->accept();
}

void frmMain::KeepOptionsForAnyThread() {
  unsigned bits = 0;
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    if (OptionAction(kOptionKeys[i].option)->isChecked()) bits |= 1u << i;
  }
  option_bits_->store(bits);
}

std::function<void()> frmMain::OptionSaverForAnyThread() const {
  return [bits = option_bits_] {
    OptionValues values{};
    for (std::size_t i = 0; i < kOptionKeys.size(); ++i) values[i] = ((bits->load() >> i) & 1) != 0;
    if (const std::unique_ptr<QSettings> store = OpenOptionStore()) SaveOptions(*store, values);
  };
}

void frmMain::SaveOptionsToStore() {
  OptionValues values{};
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    values[i] = OptionAction(kOptionKeys[i].option)->isChecked();
  }
  // A store that is no regular file, or cannot be written, keeps what it was; nothing to tell.
  if (const std::unique_ptr<QSettings> store = OpenOptionStore()) SaveOptions(*store, values);
}

void frmMain::WatchForChange() {
  session_->Tick([this] { return DirPathBytes(); }, [this] { return OptionsNow(); });
  ShowProgress();
}

void frmMain::ToggleOption() {
  session_->ToggleOption([this] { return DirPathBytes(); }, [this] { return OptionsNow(); });
  ShowProgress();
}

void frmMain::StopListing() { session_->Stop(); }

void frmMain::ShowProgress() {
  // Greyed and no part of the text: Select All and Copy never take it.
  txtMain->setPlaceholderText(ToQString(session_->ProgressText()));
  mnuStopListing->setEnabled(session_->Running());
}

void frmMain::SelectAll() { txtMain->selectAll(); }

void frmMain::Copy() {
  const QTextCursor cursor = txtMain->textCursor();
  const std::u16string text =
      CopyText(shown_text_, static_cast<std::size_t>(cursor.selectionStart()),
               static_cast<std::size_t>(cursor.selectionEnd()));
  if (!PutOnClipboard(environment_.offer_to_clipboard, ToQString(text))) ShowClipboardBusy();
}

void frmMain::ShowClipboardBusy() {
  lblInfo->setToolTip(ToQString(kClipboardBusy));
  qCInfo(lcStatus, "tooltip=\"%s\"", qUtf8Printable(lblInfo->toolTip()));
}

QString frmMain::AboutText() {
  return ToQString(kAboutText);
}

void frmMain::ShowAbout() {
  QMessageBox box(QMessageBox::Information, ToQString(kAboutTitle), AboutText(), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);  // the address in angle brackets is no markup
  box.exec();
}

void frmMain::SetListingText(std::u16string text) {
  shown_text_ = std::move(text);
  txtMain->setPlainText(ToQString(shown_text_));
  if (!shown_text_.empty() && !first_batch_reported_ && lcTiming().isInfoEnabled()) {
    first_batch_reported_ = true;
    // Queued behind the repaint the new text asks for.
    QTimer::singleShot(0, this, [this] {
      const ListingTimings& t = session_->listing().last_timings();
      qCInfo(lcTiming, "first batch shown; engine: walk %.0f ms, sort %.0f ms, %zu lines",
             t.walk_seconds * 1000, t.sort_seconds * 1000, t.lines);
    });
  }
}

void frmMain::SetInfoCaption(const std::u16string& caption) {
  lblInfo->setText(ToQString(caption));
}

void frmMain::RepaintInfo() { lblInfo->repaint(); }

void frmMain::SetBusyPointer(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void frmMain::RefreshListing() {
  session_->RefreshListing(OptionsNow());
  ShowProgress();
}

ListingOptions frmMain::OptionsNow() const {
  return OptionsAtStart([this](Option option) { return IsChecked(option); }, ThousandsSeparator());
}

bool frmMain::IsChecked(Option option) const { return OptionAction(option)->isChecked(); }

// Exactly what a click on lblInfo does.
void frmMain::ShowNextBatch() { session_->listing().ClickInfo(); }

void frmMain::CopyWholeListing() {
  // Nothing changes when the text cannot be had whole: not the clipboard, not txtMain.
  std::optional<std::u16string> text =
      session_->listing().WholeListingText(environment_.clipboard_limit);
  QString copy;
  if (text) {
    try {
      copy = ToQString(*text);
    } catch (const std::bad_alloc&) {
      text.reset();
    }
  }
  if (!text) {
    lblInfo->setToolTip(ToQString(kWholeListingTooLarge));
    qCInfo(lcStatus, "tooltip=\"%s\"", qUtf8Printable(lblInfo->toolTip()));
    return;
  }
  text.reset();
  if (!PutOnClipboard(environment_.offer_to_clipboard, copy)) ShowClipboardBusy();
}

void frmMain::ShowListingStatus(const ListingStatus& status) {
  lblInfo->setToolTip(ToQString(info_note_.Tooltip(status)));
  lblInfo->setCursor(status.has_next ? Qt::PointingHandCursor : Qt::ArrowCursor);
  mnuNextBatch->setEnabled(status.has_next);
  mnuSaveListingAs->setEnabled(status.listed);
  qCInfo(lcStatus, "tooltip=\"%s\" pointer=%s", qUtf8Printable(lblInfo->toolTip()),
         status.has_next ? "hand" : "arrow");
}

}  // namespace ledgerly
