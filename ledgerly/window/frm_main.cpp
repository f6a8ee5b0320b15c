#include "frm_main.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>

#include "change_watcher.h"
#include "layout_rule.h"
#include "listing_clipboard.h"
#include "option_keys.h"
#include "option_settings.h"
#include "widget_geometry.h"

// "ledgerly.timing" (off unless QT_LOGGING_RULES turns it on) tells a benchmark when the
// first batch reached the screen.
Q_LOGGING_CATEGORY(lcTiming, "ledgerly.timing", QtWarningMsg)

// The icons are built into this static library; its resource initializer has to be
// called by name, from outside any namespace, or the linker drops it.
static void InitLedgerlyResources() { Q_INIT_RESOURCE(ledgerly); }

namespace ledgerly {
namespace {

// The design rectangles, in twips: left, top, width, height.
struct DesignRect {
  float left, top, width, height;
};
constexpr DesignRect kTextDesign{2430, 90, 2685, 3045};
constexpr DesignRect kDirDesign{90, 540, 2265, 2115};
constexpr DesignRect kDriveDesign{60, 30, 2235, 315};
constexpr DesignRect kInfoDesign{90, 2730, 795, 255};
constexpr float kClientWidth = 5085;
constexpr float kClientHeight = 3300;

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

char16_t ThousandsSeparator() {
  const QString separator = QLocale().groupSeparator();
  return separator.size() == 1 ? separator.front().unicode() : u',';
}

QSettings OptionStore() {
  return QSettings(QStringLiteral("Ledgerly"), QStringLiteral("Ledgerly"));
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
              mounts.push_back(MountPathOfItem(item.toStdU16String()));
            }
            return mounts;
          }(),
          environment.working_dir.toStdU16String()),
      listing_(*environment.file_system, *this, ThousandsSeparator()) {
  setObjectName("frmMain");
  setWindowTitle("Ledgerly");
  InitLedgerlyResources();
  QIcon icon;
  icon.addFile(":/ledgerly/ledgerly-16.xpm", QSize(16, 16));
  icon.addFile(":/ledgerly/ledgerly-32.xpm", QSize(32, 32));
  setWindowIcon(icon);

  CreateControls();
  CreateMenus();
  resize(qRound(kClientWidth / pixel_factor_),
         qRound(kClientHeight / pixel_factor_) + menuBar()->sizeHint().height());
  LoadForm();
}

frmMain::~frmMain() {
  if (busy_) QApplication::restoreOverrideCursor();
}

void frmMain::CreateControls() {
  auto* client = new QWidget(this);
  client->setObjectName("client");
  setCentralWidget(client);
  client->installEventFilter(this);

  auto place = [this](QWidget* widget, DesignRect r) {
    WidgetGeometry geometry(widget, pixel_factor_);
    geometry.SetLeft(r.left);
    geometry.SetTop(r.top);
    geometry.SetWidth(r.width);
    geometry.SetHeight(r.height);
  };

  txtMain = new QPlainTextEdit(client);
  txtMain->setObjectName("txtMain");
  txtMain->setReadOnly(true);
  txtMain->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  txtMain->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtMain->setUndoRedoEnabled(false);
  place(txtMain, kTextDesign);

  dir_model_ = new QFileSystemModel(this);
  dir_model_->setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
  dir_model_->setReadOnly(true);
  dir_model_->setRootPath("/");
  dirMain = new QTreeView(client);
  dirMain->setObjectName("dirMain");
  dirMain->setModel(dir_model_);
  for (int column = 1; column < dir_model_->columnCount(); ++column) dirMain->hideColumn(column);
  dirMain->setHeaderHidden(true);
  dirMain->setUniformRowHeights(true);
  dirMain->setIndentation(12);
  dirMain->setRootIndex(dir_model_->index("/"));
  place(dirMain, kDirDesign);
  // The model reads folders in the background: once the folders above the current one
  // have arrived, the current one can be scrolled into view.
  connect(dir_model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    const QModelIndex current = dirMain->currentIndex();
    const QString path = dir_model_->filePath(current);
    if (current.isValid() && path.startsWith(loaded) && path != loaded) {
      dirMain->scrollTo(current);
    }
  });
  connect(dirMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) {
              drive_directories_.Remember(dir_model_->filePath(current).toStdU16String());
            }
          });

  driveMain = new QComboBox(client);
  driveMain->setObjectName("driveMain");
  driveMain->addItems(environment_.drive_items);
  place(driveMain, kDriveDesign);
  // The drive list keeps the height its font gives it.
  driveMain->resize(driveMain->width(), driveMain->sizeHint().height());

  lblInfo = new ClickableLabel(client);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblInfo->setTextFormat(Qt::PlainText);
  lblInfo->setWordWrap(true);
  lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblInfo->setFocusPolicy(Qt::NoFocus);
  lblInfo->setCursor(Qt::PointingHandCursor);
  place(lblInfo, kInfoDesign);
  // The layout leaves the label as high as the drive list plus a pixel or two: a font
  // small enough for two lines lets "More files.  Click here to show next batch." be
  // read in the narrow left column.
  const int label_inside = driveMain->height() + qRound(255 / pixel_factor_) - 15 - 2;
  QFont small = lblInfo->font();
  for (int pixels = 12; pixels > 7; --pixels) {
    small.setPixelSize(pixels);
    if (2 * QFontMetrics(small).lineSpacing() <= label_inside) break;
  }
  lblInfo->setFont(small);
  lblInfo->setIndent(3);
  // The label overlaps the list's bottom edge by a pixel: it is drawn whole, on top.
  lblInfo->setAutoFillBackground(true);
  lblInfo->raise();
  connect(lblInfo, &ClickableLabel::clicked, this, [this] { listing_.ClickInfo(); });

  setTabOrder(driveMain, dirMain);
  setTabOrder(dirMain, txtMain);
  driveMain->setFocus();  // the window opens with the focus at the head of that order
  for (QWidget* widget : {static_cast<QWidget*>(driveMain), static_cast<QWidget*>(dirMain),
                          static_cast<QWidget*>(txtMain)}) {
    widget->installEventFilter(this);
  }

  // The process starts on the drive and directory it was started in.
  if (auto drive = drive_directories_.DriveOf(environment_.working_dir.toStdU16String())) {
    for (int i = 0; i < driveMain->count(); ++i) {
      if (MountPathOfItem(driveMain->itemText(i).toStdU16String()) == *drive) {
        driveMain->setCurrentIndex(i);
        break;
      }
    }
  }
  SetDirPath(environment_.working_dir);
  connect(driveMain, &QComboBox::currentIndexChanged, this, &frmMain::ChangeDrive);

  tmrMain = new QTimer(this);
  tmrMain->setObjectName("tmrMain");
  tmrMain->setInterval(100);
  connect(tmrMain, &QTimer::timeout, this, &frmMain::WatchForChange);
}

void frmMain::CreateMenus() {
  auto add = [this](QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
  };

  QMenu* mnuFile = menuBar()->addMenu("&File");
  mnuFile->setObjectName("mnuFile");
  mnuExit = add(mnuFile, "mnuExit", "E&xit");
  connect(mnuExit, &QAction::triggered, this, &QWidget::close);

  QMenu* mnuEdit = menuBar()->addMenu("&Edit");
  mnuEdit->setObjectName("mnuEdit");
  mnuSelectAll = add(mnuEdit, "mnuSelectAll", "Select &All");
  mnuSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(mnuSelectAll, &QAction::triggered, this, &frmMain::SelectAll);
  mnuCopy = add(mnuEdit, "mnuCopy", "&Copy");
  mnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(mnuCopy, &QAction::triggered, this, &frmMain::Copy);

  QMenu* mnuOptions = menuBar()->addMenu("&Options");
  mnuOptions->setObjectName("mnuOptions");
  mnuExtension = add(mnuOptions, "mnuExtension", "Show &Extensions");
  mnuFileSize = add(mnuOptions, "mnuFileSize", "Show File &Size");
  mnuSubDirs = add(mnuOptions, "mnuSubDirs", "Scan Sub&directories");
  mnuSort = add(mnuOptions, "mnuSort", "So&rt Output");
  for (QAction* item : {mnuExtension, mnuFileSize, mnuSubDirs, mnuSort}) {
    item->setCheckable(true);
    // Qt has flipped the check mark by the time `triggered` arrives.
    connect(item, &QAction::triggered, this, [this, item] { ToggleOption(item); });
  }

  QMenu* mnuHelp = menuBar()->addMenu("&Help");
  mnuHelp->setObjectName("mnuHelp");
  mnuAbout = add(mnuHelp, "mnuAbout", "&About...");
  connect(mnuAbout, &QAction::triggered, this, &frmMain::ShowAbout);
}

QAction* frmMain::OptionAction(Option option) const {
  switch (option) {
    case Option::kExtension:
      return mnuExtension;
    case Option::kFileSize:
      return mnuFileSize;
    case Option::kSubDirs:
      return mnuSubDirs;
    case Option::kSort:
      return mnuSort;
  }
  return nullptr;
}

void frmMain::LoadForm() {
  QSettings store = OptionStore();
  const OptionValues values = RestoreOptions(store);
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    OptionAction(kOptionKeys[i].option)->setChecked(values[i]);
  }

  QStringList items;
  for (int i = 0; i < driveMain->count(); ++i) items.append(driveMain->itemText(i));
  std::vector<std::u16string> texts;
  for (const QString& item : items) texts.push_back(item.toStdU16String());
  const auto start = FindStartDrive(texts, environment_.program_dir.toStdU16String());
  if (!start) return;
  // Selecting the drive moves the directory list to the drive's current directory, even
  // when the drive was selected already; then the program's own folder is shown.
  if (driveMain->currentIndex() == *start) {
    ChangeDrive(*start);
  } else {
    driveMain->setCurrentIndex(*start);
  }
  SetDirPath(environment_.program_dir);
}

QString frmMain::DirPath() const {
  const QModelIndex current = dirMain->currentIndex();
  return dir_model_->filePath(current.isValid() ? current : dirMain->rootIndex());
}

bool frmMain::SetDirPath(const QString& path) {
  const QFileInfo info(path);
  if (!info.isDir()) return false;
  const QModelIndex index = dir_model_->index(info.absoluteFilePath());
  if (!index.isValid()) return false;
  // The tree shows the selected drive; a folder elsewhere widens it to the whole system.
  QModelIndex root = dirMain->rootIndex();
  QModelIndex up = index;
  while (up.isValid() && up != root) up = up.parent();
  if (up != root) dirMain->setRootIndex(dir_model_->index("/"));
  dirMain->setCurrentIndex(index);
  dirMain->scrollTo(index);
  return true;
}

void frmMain::ChangeDrive(int index) {
  if (index < 0) return;
  const std::u16string mount = MountPathOfItem(driveMain->itemText(index).toStdU16String());
  const QModelIndex root = dir_model_->index(ToQString(mount));
  if (root.isValid()) dirMain->setRootIndex(root);
  // A drive whose last folder has gone opens at its mount path instead.
  if (!SetDirPath(ToQString(drive_directories_.CurrentDirectory(mount)))) {
    SetDirPath(ToQString(mount));
  }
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
  } else if (event->type() == QEvent::ShortcutOverride) {
    // The text box and the lists claim Ctrl+A and Ctrl+C for themselves; refusing the
    // override lets the menu's shortcuts have them wherever the focus is.
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    if (pressed == mnuSelectAll->shortcut() || pressed == mnuCopy->shortcut()) {
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
  SaveOptionsToStore();
  tmrMain->stop();
  event->accept();
}

void frmMain::SaveOptionsToStore() {
  OptionValues values{};
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    values[i] = OptionAction(kOptionKeys[i].option)->isChecked();
  }
  QSettings store = OptionStore();
  SaveOptions(store, values);  // an unwritable store keeps its old file; nothing to tell
}

void frmMain::WatchForChange() {
  RunWatcherTick(
      *environment_.ticks, [this] { return QFile::encodeName(DirPath()).toStdString(); },
      {listing_.sLastPath, lLastScanTick}, [this] { listing_.RefreshListing(); });
}

void frmMain::ToggleOption(QAction*) { listing_.RefreshListing(); }

void frmMain::SelectAll() { txtMain->selectAll(); }

void frmMain::Copy() {
  const QTextCursor cursor = txtMain->textCursor();
  const std::u16string text =
      CopyText(shown_text_, static_cast<std::size_t>(cursor.selectionStart()),
               static_cast<std::size_t>(cursor.selectionEnd()));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(ToQString(text));
}

QString frmMain::AboutText() {
  return QStringLiteral("Ledgerly\r\n\r\nby Quarrow\r\n<ledgerly@quarrow.example>");
}

void frmMain::ShowAbout() {
  QMessageBox box(QMessageBox::Information, "Ledgerly", AboutText(), QMessageBox::Ok, this);
  box.exec();
}

void frmMain::SetListingText(std::u16string text) {
  shown_text_ = std::move(text);
  txtMain->setPlainText(ToQString(shown_text_));
  if (!shown_text_.empty() && !first_batch_reported_ && lcTiming().isInfoEnabled()) {
    first_batch_reported_ = true;
    // Queued behind the repaint the new text asks for.
    QTimer::singleShot(0, this, [] { qCInfo(lcTiming, "first batch shown"); });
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

bool frmMain::IsChecked(Option option) const { return OptionAction(option)->isChecked(); }

}  // namespace ledgerly
