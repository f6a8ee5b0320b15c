// frmMain's part in folders that come from outside the window and in the listing saved as a
// file: the folder named on the command line, folders dropped onto the window (the drop is
// refused, and the pointer says so, when nothing in it can be opened), the note in lblInfo's
// tooltip when a folder cannot be opened, and File > Save Listing As.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include "about_text.h"
#include "frm_main.h"
#include "listing_file.h"
#include "path_units.h"
#include "qt_text.h"

Q_DECLARE_LOGGING_CATEGORY(lcStatus)

namespace ledgerly {
namespace {

// A path as text, for what the window says.
std::u16string Shown(const std::u16string& byte_units) {
  return QFile::decodeName(QByteArray::fromStdString(UnitBytes(byte_units))).toStdU16String();
}

// The local paths a drag carries, as the system's bytes one a unit: a file URL's path is
// percent-encoded bytes, so a name that is not UTF-8 comes through whole.
std::vector<std::u16string> DraggedPaths(const QMimeData* data) {
  std::vector<std::u16string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.isEmpty()) paths.push_back(ByteUnits(bytes.toStdString()));
  }
  return paths;
}

// The action a drop takes: never a move, which would have the source delete what it gave.
std::optional<Qt::DropAction> DropAction(const QDropEvent* event) {
  if (event->possibleActions() & Qt::CopyAction) return Qt::CopyAction;
  if (event->possibleActions() & Qt::LinkAction) return Qt::LinkAction;
  return std::nullopt;
}

}  // namespace

void frmMain::OpenFromCommandLine(const std::string& path) {
  const std::u16string whole =
      AbsolutePath(ByteUnits(path), ByteUnits(environment_.working_dir), kPosixPaths);
  const OpenOutcome outcome = OpenFolderOf(*this, whole, kPosixPaths, KindOfPath);
  if (outcome != OpenOutcome::kOpened) ShowNote(OpenFailureNote(outcome, Shown(whole)));
}

void frmMain::AcceptFolderDrops() {
  setAcceptDrops(true);
  // The text box would take a drop itself, and being read-only, do nothing with it.
  txtMain->setAcceptDrops(false);
  txtMain->viewport()->setAcceptDrops(false);
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void frmMain::dragMoveEvent(QDragMoveEvent* event) {
  const std::optional<Qt::DropAction> action = DropAction(event);
  if (action && DroppedFolder(DraggedPaths(event->mimeData()), kPosixPaths, KindOfPath)) {
    event->setDropAction(*action);
    event->accept();
  } else {
    event->ignore();
  }
}

void frmMain::dropEvent(QDropEvent* event) {
  const std::optional<Qt::DropAction> action = DropAction(event);
  const std::optional<std::u16string> folder =
      DroppedFolder(DraggedPaths(event->mimeData()), kPosixPaths, KindOfPath);
  if (!action || !folder) {
    event->ignore();
    return;
  }
  event->setDropAction(*action);
  event->accept();
  const OpenOutcome outcome = OpenFolderOf(*this, *folder, kPosixPaths, KindOfPath);
  if (outcome != OpenOutcome::kOpened) {
    ShowNote(OpenFailureNote(outcome, Shown(*folder)));
    return;
  }
  // Listed once the drop has ended, so that the file manager is not kept waiting.
  QTimer::singleShot(0, this, &frmMain::ListOpenedFolder);
}

void frmMain::ListOpenedFolder() {
  session_->ListOpenedFolder([this] { return DirPathBytes(); }, [this] { return OptionsNow(); });
}

void frmMain::ShowNote(std::u16string note) {
  info_note_.Set(std::move(note), session_->listing().Status());
  lblInfo->setToolTip(ToQString(info_note_.Tooltip(session_->listing().Status())));
  qCInfo(lcStatus, "tooltip=\"%s\"", qUtf8Printable(lblInfo->toolTip()));
}

void frmMain::SaveListingAs() {
  if (!session_->listing().Status().listed) return;
  const std::u16string folder = Shown(ByteUnits(session_->watched().sLastPath));
  QFileDialog dialog(this, ToQString(kSaveDialogTitle));
  dialog.setObjectName("saveListingDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix("txt");
  dialog.setNameFilters({ToQString(kTextFilesFilter) + " (*.txt)", ToQString(kAllFilesFilter) + " (*)"});
  // The dialog opens where the last listing was saved, at first in the listed folder.
  dialog.setDirectory(save_folder_.isEmpty() ? ToQString(folder) : save_folder_);
  dialog.selectFile(ToQString(ListingFileName(folder, kPosixPaths)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString target = QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
  save_folder_ = QFileInfo(target).absolutePath();

  std::unique_ptr<FileReplacement> file = NewFileReplacement();
  SaveError error = SaveError::kNoMemory;
  if (const std::optional<std::u16string> text =
          session_->listing().WholeListingText(std::numeric_limits<std::size_t>::max() / 4)) {
    error = SaveListing(*file, TextAsByteUnits(target), *text, LineEnd::kLf);
  }
  if (error == SaveError::kNone) return;
  const unsigned long system_error = file->last_system_error();
  file.reset();  // the half-written file goes before the user reads why
  QMessageBox box(QMessageBox::Warning, ToQString(kAboutTitle),
                  ToQString(SaveFailureText(error, target.toStdU16String(), system_error)),
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace ledgerly
