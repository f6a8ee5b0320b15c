// The form as designed: its caption and icon, the controls at their design places, the
// menus, and the design size of the client area. The first layout moves the controls.
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "change_watcher.h"
#include "form_design.h"
#include "frm_main.h"
#include "layout_rule.h"
#include "path_units.h"
#include "widget_geometry.h"

// The icons are built into this static library; its resource initializer has to be
// called by name, from outside any namespace, or the linker drops it.
static void InitLedgerlyResources() { Q_INIT_RESOURCE(ledgerly); }

namespace ledgerly {

void frmMain::ApplyDesign() {
  setObjectName("frmMain");
  setWindowTitle("Ledgerly");
  InitLedgerlyResources();
  QIcon icon;
  icon.addFile(":/ledgerly/ledgerly-16.xpm", QSize(16, 16));
  icon.addFile(":/ledgerly/ledgerly-32.xpm", QSize(32, 32));
  setWindowIcon(icon);

  CreateControls();
  CreateMenus();
  AcceptFolderDrops();
  resize(qRound(kClientWidth / pixel_factor_),
         qRound(kClientHeight / pixel_factor_) + menuBar()->sizeHint().height());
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
  // The box's own menu offers the window's Select All and Copy, so that a copy made from it
  // has the CR LF line ends of Edit > Copy.
  txtMain->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(txtMain, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(txtMain);
    menu.addAction(mnuSelectAll);
    menu.addAction(mnuCopy);
    menu.exec(txtMain->viewport()->mapToGlobal(at));
  });

  // Folders are read beside the window, several at once: each read has a file system of its
  // own, as each listing has.
  dir_model_ = new DirectoryTreeModel(
      [new_file_system = environment_.new_file_system](const std::string& path) {
        std::vector<std::string> names;
        new_file_system()->ReadSubfolders(path, &names);
        return names;
      },
      this);
  dirMain = new QTreeView(client);
  dirMain->setObjectName("dirMain");
  dirMain->setModel(dir_model_);
  dirMain->setHeaderHidden(true);
  dirMain->setUniformRowHeights(true);
  dirMain->setIndentation(12);
  dirMain->setRootIndex(dir_model_->IndexOfPath("/"));
  place(dirMain, kDirDesign);
  // A folder opened again is read again, so that folders made or removed meanwhile show.
  connect(dirMain, &QTreeView::expanded, dir_model_, &DirectoryTreeModel::RefreshOpened);
  connect(dirMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) {
              drive_directories_.Remember(ByteUnits(dir_model_->PathOf(current)));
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
  place(lblInfo, kInfoDesign);
  // A font small enough for two lines inside the label's frame (2 pixels) at the height the
  // layout gives it lets "More files.  Click here to show next batch." be read in the narrow
  // left column.
  const int label_inside = InfoLabelPixels(driveMain->height(), pixel_factor_) - 2;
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
  connect(lblInfo, &ClickableLabel::clicked, this, [this] { session_->listing().ClickInfo(); });

  setTabOrder(driveMain, dirMain);
  setTabOrder(dirMain, txtMain);
  driveMain->setFocus();  // the window opens with the focus at the head of that order
  for (QWidget* widget : {static_cast<QWidget*>(driveMain), static_cast<QWidget*>(dirMain),
                          static_cast<QWidget*>(txtMain)}) {
    widget->installEventFilter(this);
  }

  connect(driveMain, &QComboBox::currentIndexChanged, this, &frmMain::ChangeDrive);

  tmrMain = new QTimer(this);
  tmrMain->setObjectName("tmrMain");
  tmrMain->setInterval(kTimerPeriodMs);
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
  mnuSaveListingAs = add(mnuFile, "mnuSaveListingAs", "Save Listing &As\u2026");
  mnuSaveListingAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuSaveListingAs->setEnabled(false);  // until a listing is shown
  connect(mnuSaveListingAs, &QAction::triggered, this, &frmMain::SaveListingAs);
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
  // The keyboard's way to every batch, and the whole listing at once.
  mnuNextBatch = add(mnuEdit, "mnuNextBatch", "Show &Next Batch");
  mnuNextBatch->setShortcut(QKeySequence(Qt::Key_F3));
  mnuNextBatch->setEnabled(false);
  connect(mnuNextBatch, &QAction::triggered, this, &frmMain::ShowNextBatch);
  mnuCopyWholeListing = add(mnuEdit, "mnuCopyWholeListing", "Copy &Whole Listing");
  mnuCopyWholeListing->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  connect(mnuCopyWholeListing, &QAction::triggered, this, &frmMain::CopyWholeListing);
  mnuStopListing = add(mnuEdit, "mnuStopListing", "&Stop Listing");
  mnuStopListing->setShortcut(QKeySequence(Qt::Key_Escape));
  mnuStopListing->setEnabled(false);
  connect(mnuStopListing, &QAction::triggered, this, &frmMain::StopListing);

  QMenu* mnuOptions = menuBar()->addMenu("&Options");
  mnuOptions->setObjectName("mnuOptions");
  mnuExtension = add(mnuOptions, "mnuExtension", "Show &Extensions");
  mnuFileSize = add(mnuOptions, "mnuFileSize", "Show File &Size");
  mnuSubDirs = add(mnuOptions, "mnuSubDirs", "Scan Sub&directories");
  mnuSort = add(mnuOptions, "mnuSort", "So&rt Output");
  for (QAction* item : {mnuExtension, mnuFileSize, mnuSubDirs, mnuSort}) {
    item->setCheckable(true);
    // Qt has flipped the check mark by the time `triggered` arrives.
    connect(item, &QAction::triggered, this, &frmMain::ToggleOption);
    connect(item, &QAction::toggled, this, &frmMain::KeepOptionsForAnyThread);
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

}  // namespace ledgerly
