#include "frm_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QElapsedTimer>
#include <fstream>
#include <memory>

#include "manual_ticks.h"
#include "option_settings.h"
#include "posix_file_system.h"
#include "search_gate.h"

namespace ledgerly {
namespace {

using testing::ManualTicks;

// A path as the system's bytes.
std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The shown names of the folders inside `folder`.
QStringList RowNames(const QAbstractItemModel& model, const QModelIndex& folder) {
  QStringList names;
  for (int row = 0; row < model.rowCount(folder); ++row) {
    names << model.index(row, 0, folder).data().toString();
  }
  return names;
}

void WriteFile(const QString& path, int bytes = 0) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(bytes, 'x'));
}

}  // namespace

class FrmMainTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  PosixFileSystem file_system_;
  testing::SearchGate gate_;
  ManualTicks ticks_;

  QString Path(const QString& relative) const { return dir_->filePath(relative); }

  // The environment of a start in a folder of `files` files whose lines are about 100
  // characters ("0000nnn...txt" on), so that about 410 lines make a batch.
  WindowEnvironment InFolderOfLongNames(int files) {
    if (!QDir(dir_->path()).mkpath("long")) qFatal("cannot make the folder of long names");
    for (int i = 0; i < files; ++i) {
      WriteFile(Path(QString("long/%1%2.txt").arg(i, 4, 10, QChar('0')).arg(QString(90, 'n'))));
    }
    WindowEnvironment environment = Environment();
    environment.program_dir = environment.working_dir = Bytes(Path("long"));
    return environment;
  }

  WindowEnvironment Environment(QStringList drives = {"/"}) {
    WindowEnvironment environment;
    environment.file_system = &file_system_;
    environment.new_file_system = [this] { return std::make_unique<testing::GatedFileSystem<PosixFileSystem>>(gate_); };
    environment.ticks = &ticks_;
    environment.program_dir = environment.working_dir = Bytes(dir_->path());
    environment.drive_items = std::move(drives);
    return environment;
  }

  // A folder named "bad" and the byte 0xFF, which no UTF-8 text holds, with one file in it.
  std::string MakeUndecodableFolder() {
    const std::string folder = Bytes(dir_->path()) + "/bad\xff";
    if (mkdir(folder.c_str(), 0755) != 0) return {};
    undecodable_folder_ = folder;
    std::ofstream(folder + "/inside.txt").put('x');
    return folder;
  }
  // The temporary folder cannot remove what it cannot name.
  std::string undecodable_folder_;

  static QTreeView* Tree(frmMain& w) { return w.findChild<QTreeView*>("dirMain"); }
  static QPlainTextEdit* Text(frmMain& w) { return w.findChild<QPlainTextEdit*>("txtMain"); }
  static QLabel* Info(frmMain& w) { return w.findChild<QLabel*>("lblInfo"); }
  static QAction* Item(frmMain& w, const char* name) { return w.findChild<QAction*>(name); }

  // Waits for the running listing to be shown.
  static bool Listed(frmMain& w) {
    return QTest::qWaitFor([&] { return !w.listing_running(); }, 5000);
  }

  // Shows the window and waits for the watcher's first listing.
  bool ShowAndList(frmMain& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    return QTest::qWaitFor([&] { return !w.last_path().empty(); }, 3000) && Listed(w);
  }

 private slots:
  void initTestCase() {
    // Qt's test locations: the window reads and writes the options' store.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(OptionStorePath().contains("/.qttest/"), qPrintable(OptionStorePath()));
  }

  void init() {
    QFile::remove(OptionStorePath());
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    WriteFile(Path("b 10.txt"), 1234);
    WriteFile(Path("b 2.txt"), 5);
    WriteFile(Path("a.txt"));
    QVERIFY(QDir(dir_->path()).mkpath("sub/deeper"));
    WriteFile(Path("sub/inner.txt"));
    gate_.searched = false;
    ticks_.Set(5'000'000);
  }

  void cleanup() {
    gate_.Release();
    QApplication::clipboard()->clear();
    if (!undecodable_folder_.empty()) {
      unlink((undecodable_folder_ + "/inside.txt").c_str());
      rmdir(undecodable_folder_.c_str());
      undecodable_folder_.clear();
    }
  }

  void startsOnTheProgramFolderAndListsItAtTheFirstTick() {
    frmMain w(Environment());
    QCOMPARE(w.DirPath(), dir_->path());
    QVERIFY(ShowAndList(w));
    QCOMPARE(QString::fromStdString(w.last_path()), dir_->path());
    QCOMPARE(w.last_scan_tick(), 5'000'000u);
    QCOMPARE(Text(w)->toPlainText(), QString("a.txt\nb 2.txt\nb 10.txt\n"));
  }

  // While a listing runs the window answers: "Working..." and the busy pointer as ever, the
  // progress greyed in the empty box (no part of its text), and Stop Listing offered.
  void windowAnswersAndShowsProgressWhileAListingRuns() {
    frmMain w(Environment());
    gate_.HoldNext();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(QTest::qWaitFor([&] { return gate_.Holding(); }, 3000));
    QCOMPARE(Info(w)->text(), QString("Working..."));
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTRY_COMPARE(Text(w)->placeholderText(),
                 QString("Listing\u2026 0 lines \u00B7 ") + dir_->path());
    QCOMPARE(Text(w)->toPlainText(), QString());
    QVERIFY(Item(w, "mnuStopListing")->isEnabled());
    Item(w, "mnuSelectAll")->trigger();
    Item(w, "mnuCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString());
    // It lays out and paints meanwhile.
    w.resize(700, 300);
    QTRY_COMPARE(Text(w)->width() > 400, true);
    const QPixmap during = w.grab();
    QVERIFY(!during.isNull());
    if (!qEnvironmentVariableIsEmpty("LEDGERLY_SCREENSHOT_DIR")) {
      during.save(qEnvironmentVariable("LEDGERLY_SCREENSHOT_DIR") + "/progress.png");
    }

    gate_.Release();
    QVERIFY(Listed(w));
    QCOMPARE(Text(w)->toPlainText(), QString("a.txt\nb 2.txt\nb 10.txt\n"));
    QCOMPARE(Text(w)->placeholderText(), QString());
    QVERIFY(!Item(w, "mnuStopListing")->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // Esc from any control stops the listing; what it listed so far is a listing of its own,
  // copied whole like any other.
  void escapeStopsAndKeepsWhatWasListed() {
    for (int i = 0; i < 30; ++i) QVERIFY(QDir(dir_->path()).mkpath(QString("many/d%1").arg(i)));
    WindowEnvironment environment = Environment();
    environment.program_dir = environment.working_dir = Bytes(Path("many"));
    QSettings(OptionStorePath(), QSettings::IniFormat).setValue("Settings/Sub Dirs", "True");
    frmMain w(environment);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(QTest::qWaitFor([&] { return !w.last_path().empty(); }, 3000));
    QVERIFY(Listed(w));
    QCOMPARE(Info(w)->toolTip(), QString("Batch 1 of 1 \u00B7 30 lines"));

    for (QWidget* focus : {static_cast<QWidget*>(Tree(w)), static_cast<QWidget*>(Text(w))}) {
      gate_.HoldNext(6);
      Item(w, "mnuSort")->trigger();
      QVERIFY(QTest::qWaitFor([&] { return gate_.Holding(); }, 3000));
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_Escape);
      gate_.Release();
      QVERIFY(Listed(w));
      QVERIFY2(Info(w)->toolTip().startsWith("Stopped \u00B7 "), qPrintable(Info(w)->toolTip()));
      QVERIFY(Info(w)->toolTip().endsWith("(not complete)"));
      QVERIFY(!Item(w, "mnuStopListing")->isEnabled());
      QApplication::clipboard()->setText("stale");
      Item(w, "mnuCopyWholeListing")->trigger();
      QCOMPARE(QApplication::clipboard()->text(),
               QString(Text(w)->toPlainText()).replace("\n", "\r\n"));
    }
    if (!qEnvironmentVariableIsEmpty("LEDGERLY_SCREENSHOT_DIR")) {
      QToolTip::showText(Info(w)->mapToGlobal(QPoint(4, 4)), Info(w)->toolTip(), Info(w));
      w.grab().save(qEnvironmentVariable("LEDGERLY_SCREENSHOT_DIR") + "/stopped.png");
    }
  }

  // Another folder chosen while a listing runs is listed once the watcher's hold-off is over,
  // and nothing of the listing it stopped reaches the window.
  void folderChosenDuringAListingIsListed() {
    frmMain w(Environment());
    gate_.HoldNext();
    w.show();
    QVERIFY(QTest::qWaitFor([&] { return gate_.Holding(); }, 3000));
    QVERIFY(w.SetDirPath(Path("sub")));
    ticks_.Advance(1001);
    QTRY_COMPARE(QString::fromStdString(w.last_path()), Path("sub"));
    QVERIFY(Listed(w));
    QCOMPARE(Text(w)->toPlainText(), QString("inner.txt\n"));
    gate_.Release();
    QTest::qWait(100);  // the stopped listing ends now, and is dropped
    QCOMPARE(Text(w)->toPlainText(), QString("inner.txt\n"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // Closing does not wait for a search that hangs; the options are saved first.
  void closingDuringAListingNeverWaitsForIt() {
    frmMain w(Environment());
    gate_.HoldNext();
    w.show();
    QVERIFY(QTest::qWaitFor([&] { return gate_.Holding(); }, 3000));
    Item(w, "mnuFileSize")->setChecked(true);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(w.close());
    QVERIFY(timer.elapsed() < 500);
    QCOMPARE(QSettings(OptionStorePath(), QSettings::IniFormat).value("Settings/File Size").toString(),
             QString("True"));
    QVERIFY(ListingSession::LiveListingThreads() > 0);
    gate_.Release();
    QVERIFY(QTest::qWaitFor([] { return ListingSession::LiveListingThreads() == 0; }, 3000));
  }

  void namedDriveDoesNotMatchAndBothListsStay() {
    WindowEnvironment environment = Environment({"/ [system]"});
    environment.working_dir = Bytes(Path("sub"));
    frmMain w(environment);
    QCOMPARE(w.DirPath(), Path("sub"));
  }

  void startFolderIsScrolledIntoView() {
    // Forty folders above it push the start folder far below the list's first screen.
    for (int i = 0; i < 40; ++i) QVERIFY(QDir(dir_->path()).mkpath(QString("a%1").arg(i)));
    QVERIFY(QDir(dir_->path()).mkpath("z/start"));
    WindowEnvironment environment = Environment();
    environment.program_dir = environment.working_dir = Bytes(Path("z/start"));
    frmMain w(environment);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTreeView* tree = Tree(w);
    QCOMPARE(tree->currentIndex().data().toString(), QString("start"));
    // Once the folders above it have arrived, it is on screen.
    const QModelIndex folder = tree->model()->parent(tree->currentIndex().parent());
    QTRY_VERIFY(tree->model()->rowCount(folder) > 40);
    QTRY_VERIFY(tree->verticalScrollBar()->value() > 0);
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));
  }

  // The list shows folders only, hidden ones and links to folders included, letter case
  // ignored in their order; a folder opened again shows the folders made meanwhile.
  void directoryListShowsTheFoldersAndReadsThemAgainWhenOpened() {
    QVERIFY(QDir(dir_->path()).mkpath(".hidden"));
    QVERIFY(QDir(dir_->path()).mkpath("Alpha"));
    QVERIFY(QFile::link(Path("sub"), Path("linked")));
    QVERIFY(QFile::link(Path("a.txt"), Path("file link")));
    frmMain w(Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QModelIndex folder = Tree(w)->currentIndex();
    Tree(w)->expand(folder);
    QTRY_COMPARE(RowNames(*Tree(w)->model(), folder),
                 (QStringList{".hidden", "Alpha", "linked", "sub"}));

    QVERIFY(QDir(dir_->path()).mkpath("beta"));
    QVERIFY(QDir(dir_->path()).rmdir("Alpha"));
    Tree(w)->collapse(folder);
    Tree(w)->expand(folder);
    QTRY_COMPARE(RowNames(*Tree(w)->model(), folder),
                 (QStringList{".hidden", "beta", "linked", "sub"}));
  }

  // A folder on a share that does not answer opens without holding the window: its name is
  // greyed meanwhile, the window goes on handling events and lists the folder when it is
  // chosen, and its folders come once the share answers.
  void openingAFolderThatHangsLeavesTheWindowAnswering() {
    QVERIFY(QDir(dir_->path()).mkpath("slow/inner"));
    WriteFile(Path("slow/f.txt"));
    testing::SearchGate folder_gate;
    WindowEnvironment environment = Environment();
    environment.new_file_system = [this, &folder_gate] {
      auto file_system = std::make_unique<testing::GatedFileSystem<PosixFileSystem>>(gate_);
      file_system->before_read_subfolders = [&folder_gate](const std::string& dir) {
        folder_gate.BeforeSearch(dir);
      };
      return file_system;
    };
    frmMain w(environment);
    QVERIFY(ShowAndList(w));
    QTreeView* tree = Tree(w);
    auto* model = qobject_cast<DirectoryTreeModel*>(tree->model());
    QVERIFY(model);
    const QModelIndex folder = tree->currentIndex();
    tree->expand(folder);
    QTRY_COMPARE(RowNames(*model, folder), (QStringList{"slow", "sub"}));
    const QModelIndex slow = model->index(0, 0, folder);

    folder_gate.HoldNext(0, Bytes(Path("slow")));
    tree->expand(slow);
    QVERIFY(QTest::qWaitFor([&] { return folder_gate.Holding(); }, 3000));
    QVERIFY(model->Reading(slow));
    QVERIFY(slow.data(Qt::ForegroundRole).isValid());
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    QVERIFY(QTest::qWaitFor([&] { return fired; }, 2000));
    QCOMPARE(model->rowCount(slow), 0);
    tree->setCurrentIndex(slow);
    ticks_.Advance(1001);
    QTRY_COMPARE(w.last_path(), Bytes(Path("slow")));
    QVERIFY(Listed(w));
    QCOMPARE(Text(w)->toPlainText(), QString("f.txt\n"));
    QVERIFY(folder_gate.Holding());

    folder_gate.Release();
    QTRY_COMPARE(RowNames(*model, slow), QStringList{"inner"});
    QVERIFY(!model->Reading(slow));
    QVERIFY(!slow.data(Qt::ForegroundRole).isValid());
  }

  // A folder whose name is not UTF-8 shows with U+FFFD, is chosen with the keyboard and the
  // mouse alike, and is listed under its own bytes.
  void folderNamedWithInvalidUtf8IsShownChosenAndListed() {
    const std::string bad = MakeUndecodableFolder();
    QVERIFY(!bad.empty());
    frmMain w(Environment());
    QVERIFY(ShowAndList(w));
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTreeView* tree = Tree(w);
    tree->setFocus();
    const QModelIndex folder = tree->currentIndex();
    QTest::keyClick(tree, Qt::Key_Right);  // opens the folder
    QTRY_COMPARE(RowNames(*tree->model(), folder), (QStringList{"bad\uFFFD", "sub"}));

    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(w.DirPathBytes(), bad);
    ticks_.Advance(1001);
    QTRY_COMPARE(w.last_path(), bad);
    QVERIFY(Listed(w));
    QCOMPARE(Text(w)->toPlainText(), QString("inside.txt\n"));

    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(w.DirPath(), Path("sub"));
    const QModelIndex bad_item = tree->model()->index(0, 0, folder);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(bad_item).center());
    QCOMPARE(w.DirPathBytes(), bad);
  }

  void startInsideAFolderNamedWithInvalidUtf8_data() {
    QTest::addColumn<bool>("program_there");
    QTest::newRow("program folder") << true;
    QTest::newRow("working folder") << false;
  }

  // Started inside such a folder, as the program's folder or as the working folder (the
  // program's drive then having a name, which matches no path), the list opens on it.
  void startInsideAFolderNamedWithInvalidUtf8() {
    QFETCH(bool, program_there);
    const std::string bad = MakeUndecodableFolder();
    QVERIFY(!bad.empty());
    WindowEnvironment environment =
        Environment(program_there ? QStringList{"/"} : QStringList{"/ [system]"});
    (program_there ? environment.program_dir : environment.working_dir) = bad;
    frmMain w(environment);
    QCOMPARE(w.DirPathBytes(), bad);
    QCOMPARE(Tree(w)->currentIndex().data().toString(), QString("bad\uFFFD"));
    QVERIFY(ShowAndList(w));
    QCOMPARE(w.last_path(), bad);
    QCOMPARE(Text(w)->toPlainText(), QString("inside.txt\n"));
  }

  void driveChangeGoesToThatDrivesCurrentDirectory() {
    QVERIFY(QDir(dir_->path()).mkpath("drive2/photos"));
    frmMain w(Environment({"/", Path("drive2")}));
    auto* drives = w.findChild<QComboBox*>("driveMain");
    drives->setCurrentIndex(1);
    QCOMPARE(w.DirPath(), Path("drive2"));
    QVERIFY(w.SetDirPath(Path("drive2/photos")));
    drives->setCurrentIndex(0);
    QCOMPARE(w.DirPath(), dir_->path());  // "/" was last on the program folder
    drives->setCurrentIndex(1);
    QCOMPARE(w.DirPath(), Path("drive2/photos"));
  }

  void firstRunDefaultsAndAToggleSurvivesClosing() {
    {
      frmMain w(Environment());
      QVERIFY(Item(w, "mnuExtension")->isChecked());
      QVERIFY(!Item(w, "mnuFileSize")->isChecked());
      QVERIFY(!Item(w, "mnuSubDirs")->isChecked());
      QVERIFY(Item(w, "mnuSort")->isChecked());
      w.show();
      Item(w, "mnuFileSize")->trigger();
      QVERIFY(w.close());
    }
    QSettings store(OptionStorePath(), QSettings::IniFormat);
    QCOMPARE(store.value("Settings/File Size").toString(), QString("True"));
    QCOMPARE(store.value("Settings/Extensions").toString(), QString("True"));
    QCOMPARE(store.value("Settings/Sub Dirs").toString(), QString("False"));
    QCOMPARE(store.value("Settings/Sorted").toString(), QString("True"));
    frmMain again(Environment());
    QVERIFY(again.IsChecked(Option::kFileSize));
  }

  void exitSavesLikeClosing() {
    frmMain w(Environment());
    w.show();
    Item(w, "mnuSubDirs")->trigger();
    Item(w, "mnuExit")->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(QSettings(OptionStorePath(), QSettings::IniFormat).value("Settings/Sub Dirs").toString(),
             QString("True"));
  }

  void toggleRelistsTheLastPathAtOnce() {
    frmMain w(Environment());
    QVERIFY(ShowAndList(w));
    // Moving away within the hold-off: the toggle still lists the old folder.
    QVERIFY(w.SetDirPath(Path("sub")));
    const std::uint32_t tick = w.last_scan_tick();
    Item(w, "mnuFileSize")->trigger();
    QVERIFY(Listed(w));
    QCOMPARE(Text(w)->toPlainText(), QString("a.txt - 0\nb 2.txt - 5\nb 10.txt - 1,234\n"));
    QCOMPARE(QString::fromStdString(w.last_path()), dir_->path());
    QCOMPARE(w.last_scan_tick(), tick);
    // Once the hold-off is over the watcher takes up the new folder.
    ticks_.Advance(1001);
    QTRY_COMPARE(QString::fromStdString(w.last_path()), Path("sub"));
    QVERIFY(Listed(w));
  }

  // Before the watcher's first tick the folder shown is listed, not the top of the drive, and
  // recorded as the watcher records it: its first tick lists nothing again.
  void toggleBeforeTheFirstTickListsTheFolderShown() {
    frmMain w(Environment());
    Item(w, "mnuFileSize")->trigger();
    QVERIFY(Listed(w));
    QCOMPARE(Text(w)->toPlainText(), QString("a.txt - 0\nb 2.txt - 5\nb 10.txt - 1,234\n"));
    QCOMPARE(QString::fromStdString(w.last_path()), dir_->path());
    QCOMPARE(w.last_scan_tick(), 5'000'000u);
    gate_.searched = false;
    ticks_.Advance(5000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(300);  // a few ticks
    QVERIFY(!gate_.searched);
  }

  void toggleDropsTheBatchesStillPending() {
    // 700 lines of about 100 characters: two batches.
    const WindowEnvironment environment = InFolderOfLongNames(700);
    frmMain w(environment);
    QVERIFY(ShowAndList(w));
    QCOMPARE(Info(w)->text(), QString("More files.  Click here to show next batch."));
    QVERIFY(Text(w)->toPlainText().startsWith("0000n"));
    QVERIFY(Text(w)->toPlainText().contains(".txt"));

    Item(w, "mnuExtension")->trigger();
    QVERIFY(Listed(w));
    QVERIFY(!Text(w)->toPlainText().contains(".txt"));
    QVERIFY(Text(w)->toPlainText().startsWith("0000n"));
    QTest::mouseClick(Info(w), Qt::LeftButton);
    // The second batch is that of the new listing: no extensions, and it goes on from
    // where the new first batch ended.
    const QString second = Text(w)->toPlainText();
    QVERIFY(!second.isEmpty());
    QVERIFY(!second.contains(".txt"));
    QVERIFY(!second.startsWith("0000n"));
    QVERIFY(second.endsWith(QString("0699") + QString(90, 'n') + "\n"));
    QCOMPARE(Info(w)->text(), QString());
  }

  // Characters that the text box would take as a line break, or that would reorder what is
  // shown, cannot make one entry look like two or like another name: each entry is one line
  // on the screen, and the same text goes to the clipboard.
  void everyEntryIsOneLineOnTheScreen() {
    QVERIFY(QDir(dir_->path()).mkpath("odd"));
    for (const char16_t* name : {u"a\uFDD0FORGED_ENTRY.txt", u"b_\u202Egnp.exe", u"c\uFDD1d",
                                 u"e\u2066f\u200Fg\u061Ch\u2029i"}) {
      WriteFile(Path("odd/" + QString::fromUtf16(name)));
    }
    WindowEnvironment environment = Environment();
    environment.program_dir = environment.working_dir = Bytes(Path("odd"));
    frmMain w(environment);
    w.resize(900, 300);
    QVERIFY(ShowAndList(w));
    const QString shown = "a?FORGED_ENTRY.txt\nb_?gnp.exe\nc?d\ne?f?g?h?i\n";
    QCOMPARE(Text(w)->toPlainText(), shown);
    int screen_lines = 0;
    for (QTextBlock block = Text(w)->document()->begin(); block.isValid(); block = block.next()) {
      Text(w)->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
      screen_lines += block.layout()->lineCount();
    }
    QCOMPARE(screen_lines, 5);  // four entries and the empty line after the last CR LF
    Item(w, "mnuSelectAll")->trigger();
    Item(w, "mnuCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString(shown).replace("\n", "\r\n"));
    if (!qEnvironmentVariableIsEmpty("LEDGERLY_SCREENSHOT")) {
      w.grab().save(qEnvironmentVariable("LEDGERLY_SCREENSHOT"));
    }
  }

  // The second press of a double-click is no click of its own: the batch after the one
  // shown comes, not the one after that.
  void doubleClickOnTheLabelShowsOneBatch() {
    const WindowEnvironment environment = InFolderOfLongNames(1300);
    frmMain w(environment);
    QVERIFY(ShowAndList(w));
    const QStringList first = Text(w)->toPlainText().split('\n', Qt::SkipEmptyParts);
    const int next = first.last().left(4).toInt() + 1;
    const QPoint centre = Info(w)->mapTo(&w, Info(w)->rect().center());
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!Text(w)->toPlainText().startsWith("0000"));
    QTest::qWait(50);  // any second batch would have come by now
    QCOMPARE(Text(w)->toPlainText().left(4).toInt(), next);
  }

  // F3 walks the batches from any control, as clicks on the label do; the tooltip counts
  // them, the hand and the enabled item last while a next batch exists, and Ctrl+Shift+C
  // copies every batch at each step without changing the one shown.
  void nextBatchAndWholeListingFromTheKeyboard() {
    const WindowEnvironment environment = InFolderOfLongNames(1300);
    frmMain w(environment);
    QVERIFY(ShowAndList(w));
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QString batches;
    QStringList copies;
    QWidget* focus[] = {Tree(w), Text(w), w.findChild<QWidget*>("driveMain"), Tree(w)};
    for (int batch = 1; batch <= 4; ++batch) {
      const QString shown = Text(w)->toPlainText();
      batches += shown;
      QCOMPARE(Info(w)->toolTip(), QString("Batch %1 of 4 \u00B7 1,300 lines").arg(batch));
      const bool next = batch < 4;
      QCOMPARE(Item(w, "mnuNextBatch")->isEnabled(), next);
      QCOMPARE(Info(w)->cursor().shape(), next ? Qt::PointingHandCursor : Qt::ArrowCursor);

      focus[batch - 1]->setFocus();
      QApplication::clipboard()->setText("stale");
      QTest::keyClick(focus[batch - 1], Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(Text(w)->toPlainText(), shown);
      copies << QApplication::clipboard()->text();

      QTest::keyClick(focus[batch - 1], Qt::Key_F3);
      if (next) QVERIFY(Text(w)->toPlainText() != shown);
    }
    // F3 after the last batch changed nothing; every copy was all four batches, CR LF intact.
    QVERIFY(batches.endsWith(Text(w)->toPlainText()));
    QCOMPARE(batches.count('\n'), 1300);
    for (const QString& copy : copies) QCOMPARE(copy, QString(batches).replace("\n", "\r\n"));
  }

  // A whole listing the clipboard cannot take gives no part of it: the tooltip says so, and
  // the clipboard and the text box stay as they were.
  void wholeListingTooLargeCopiesNothing() {
    WindowEnvironment environment = Environment();
    environment.clipboard_limit = 10;
    frmMain w(environment);
    QVERIFY(ShowAndList(w));
    QCOMPARE(Info(w)->toolTip(), QString("Batch 1 of 1 \u00B7 3 lines"));
    QApplication::clipboard()->setText("stale");
    Item(w, "mnuCopyWholeListing")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("stale"));
    QCOMPARE(Info(w)->toolTip(),
             QString("The whole listing is too large for the clipboard; nothing was copied."));
    QCOMPARE(Text(w)->toPlainText(), QString("a.txt\nb 2.txt\nb 10.txt\n"));
  }

  // A clipboard that refuses the text is offered it again a few times within a quarter of a
  // second; once it takes it, the copy is done, and when it never does, lblInfo's tooltip
  // says so and nothing was copied.
  void aRefusedCopyIsOfferedAgainAndThenReported() {
    int refusals = 0;
    int offers = 0;
    WindowEnvironment environment = Environment();
    environment.offer_to_clipboard = [&](const QString& text) {
      ++offers;
      return offers > refusals && OfferToClipboard(text);
    };
    frmMain w(environment);
    QVERIFY(ShowAndList(w));
    const QString listed = Info(w)->toolTip();
    QCOMPARE(listed, QString("Batch 1 of 1 \u00B7 3 lines"));
    for (const char* command : {"mnuCopy", "mnuCopyWholeListing"}) {
      refusals = 2;
      offers = 0;
      QApplication::clipboard()->setText("stale");
      Item(w, command)->trigger();
      QCOMPARE(offers, 3);
      QCOMPARE(QApplication::clipboard()->text(), QString("a.txt\r\nb 2.txt\r\nb 10.txt\r\n"));
      // A copy that went through says nothing: the tooltip keeps what it said.
      if (QString(command) == "mnuCopy") QCOMPARE(Info(w)->toolTip(), listed);

      refusals = 1000;
      offers = 0;
      QApplication::clipboard()->setText("stale");
      QElapsedTimer timer;
      timer.start();
      Item(w, command)->trigger();
      QVERIFY2(offers >= 3 && offers <= 6, qPrintable(QString::number(offers)));
      QVERIFY2(timer.elapsed() >= 200, qPrintable(QString::number(timer.elapsed())));
      QCOMPARE(QApplication::clipboard()->text(), QString("stale"));
      QCOMPARE(Info(w)->toolTip(),
               QString("The clipboard is busy in another program; nothing was copied."));
    }
  }

  void emptyFolderSaysNoFilesAndWhatScanSubdirectoriesWouldList() {
    QVERIFY(QDir(dir_->path()).mkpath("empty/inner"));
    WindowEnvironment environment = Environment();
    environment.program_dir = environment.working_dir = Bytes(Path("empty"));
    frmMain w(environment);
    QVERIFY(ShowAndList(w));
    QCOMPARE(Info(w)->toolTip(),
             QString("No files \u00B7 turn on Scan Subdirectories to list its subfolders"));
    QCOMPARE(Info(w)->text(), QString());
    QVERIFY(!Item(w, "mnuNextBatch")->isEnabled());
    Item(w, "mnuSubDirs")->trigger();
    QVERIFY(Listed(w));
    QCOMPARE(Info(w)->toolTip(), QString("Batch 1 of 1 \u00B7 1 line"));
  }

  // The text box's own ways to copy (its context menu, Ctrl+Insert) give the bytes of
  // Edit > Copy, CR LF line ends included.
  void everyWayToCopyGivesTheSameText() {
    frmMain w(Environment());
    QVERIFY(ShowAndList(w));
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString expected = "a.txt\r\nb 2.txt\r\nb 10.txt\r\n";

    QApplication::clipboard()->setText("stale");
    Text(w)->selectAll();
    Text(w)->setFocus();
    QTest::keyClick(Text(w), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    QStringList offered;
    for (const char* chosen : {"Select All", "Copy"}) {
      Text(w)->moveCursor(QTextCursor::End);  // no selection
      QApplication::clipboard()->setText("stale");
      offered.clear();
      QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* pick = nullptr;
        for (QAction* action : menu->actions()) {
          if (action->isSeparator()) continue;
          const QString text = action->text().remove('&').section('\t', 0, 0);
          offered << text;
          if (text == chosen) pick = action;
        }
        menu->close();
        QVERIFY(pick);
        pick->trigger();
      });
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                              Text(w)->viewport()->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(Text(w)->viewport(), &event);
      QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    }
    QCOMPARE(offered, (QStringList{"Select All", "Copy"}));
    QCOMPARE(QApplication::clipboard()->text(), expected);
  }

  void shortcutsSelectAndCopyWhereverTheFocusIs() {
    frmMain w(Environment());
    QVERIFY(ShowAndList(w));
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString expected = "a.txt\r\nb 2.txt\r\nb 10.txt\r\n";
    for (const char* name : {"txtMain", "dirMain", "driveMain"}) {
      auto* widget = w.findChild<QWidget*>(name);
      Text(w)->moveCursor(QTextCursor::End);  // no selection
      QApplication::clipboard()->setText("stale");
      widget->setFocus();
      QTRY_VERIFY(widget->hasFocus());
      QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(Text(w)->textCursor().selectedText().size(), expected.size() - 3);
      // A selection that is not the whole text shows the copy is the selection.
      QTextCursor cursor = Text(w)->textCursor();
      cursor.setPosition(2);
      cursor.setPosition(9, QTextCursor::KeepAnchor);
      Text(w)->setTextCursor(cursor);
      QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QApplication::clipboard()->text(), QString("txt\r\nb 2"));
      QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QApplication::clipboard()->text(), expected);
    }
  }

  void focusStartsOnTheDriveListAndMovesDownTheWindow() {
    frmMain w(Environment());
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QStringList expected{"driveMain", "dirMain", "txtMain", "driveMain"};
    QStringList seen;
    for (int i = 0; i < expected.size(); ++i) {
      seen << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(seen, expected);
  }

  void copyWithoutSelectionCopiesEverythingAndEmptyBoxOffersEmptyText() {
    frmMain w(Environment());
    QVERIFY(ShowAndList(w));
    Text(w)->moveCursor(QTextCursor::Start);
    Item(w, "mnuCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("a.txt\r\nb 2.txt\r\nb 10.txt\r\n"));

    QDir empty(Path("empty"));
    QVERIFY(empty.mkpath("."));
    QVERIFY(w.SetDirPath(empty.path()));
    ticks_.Advance(1001);
    QTRY_COMPARE(QString::fromStdString(w.last_path()), empty.path());
    QVERIFY(Listed(w));
    QCOMPARE(Text(w)->toPlainText(), QString());
    Item(w, "mnuSelectAll")->trigger();
    QCOMPARE(Text(w)->textCursor().selectionStart(), 0);
    QCOMPARE(Text(w)->textCursor().selectionEnd(), 0);
    Item(w, "mnuCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString());
  }

  void layoutFollowsTheClientArea() {
    frmMain w(Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* client = w.centralWidget();
    auto* drive = w.findChild<QWidget*>("driveMain");
    auto* dirs = w.findChild<QWidget*>("dirMain");
    auto* text = Text(w);
    auto* info = Info(w);
    // At 96 dpi a pixel is 15 twips; the design client area is 339 x 220 pixels.
    QCOMPARE(w.logicalDpiX(), 96);
    QCOMPARE(client->size(), QSize(339, 220));
    QCOMPARE(drive->geometry(), QRect(0, 0, 151, drive->height()));
    QCOMPARE(dirs->geometry(), QRect(0, drive->height(), 151, 220 - drive->height() - 5 - 17));
    QCOMPARE(info->geometry(), QRect(0, 20 + dirs->height(), 151, 200 - dirs->height()));
    QCOMPARE(text->geometry(), QRect(151, 0, 188, 220));

    w.resize(640, 480 + w.menuBar()->height());
    QTRY_COMPARE(text->geometry(), QRect(151, 0, 489, 480));
    QCOMPARE(info->geometry().bottom(), 479);
    // Narrower than the left column: the text box keeps its width.
    w.resize(100, 480 + w.menuBar()->height());
    QTRY_COMPARE(client->width(), 100);
    QCOMPARE(text->width(), 489);
  }

  void aboutShowsTheFourLines() {
    frmMain w(Environment());
    w.show();
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      buttons = box->standardButtons();
      box->accept();
    });
    w.findChild<QAction*>("mnuAbout")->trigger();
    QCOMPARE(text, QString("Ledgerly\r\n\r\nby Quarrow\r\n<ledgerly@quarrow.example>"));
    QCOMPARE(title, QString("Ledgerly"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  void menusCarryTheirCaptionsAndShortcuts() {
    frmMain w(Environment());
    const std::pair<const char*, const char*> captions[] = {
        {"mnuExit", "E&xit"},
        {"mnuSelectAll", "Select &All"},
        {"mnuCopy", "&Copy"},
        {"mnuNextBatch", "Show &Next Batch"},
        {"mnuCopyWholeListing", "Copy &Whole Listing"},
        {"mnuStopListing", "&Stop Listing"},
        {"mnuExtension", "Show &Extensions"},
        {"mnuFileSize", "Show File &Size"},
        {"mnuSubDirs", "Scan Sub&directories"},
        {"mnuSort", "So&rt Output"},
        {"mnuAbout", "&About..."},
    };
    for (auto [name, caption] : captions) QCOMPARE(Item(w, name)->text(), QString(caption));
    QCOMPARE(Item(w, "mnuSelectAll")->shortcut(), QKeySequence("Ctrl+A"));
    QCOMPARE(Item(w, "mnuCopy")->shortcut(), QKeySequence("Ctrl+C"));
    QCOMPARE(Item(w, "mnuNextBatch")->shortcut(), QKeySequence("F3"));
    QCOMPARE(Item(w, "mnuCopyWholeListing")->shortcut(), QKeySequence("Ctrl+Shift+C"));
    QCOMPARE(Item(w, "mnuStopListing")->shortcut(), QKeySequence("Esc"));
    QStringList edit;
    for (QAction* item : w.findChild<QMenu*>("mnuEdit")->actions()) edit << item->objectName();
    QCOMPARE(edit, (QStringList{"mnuSelectAll", "mnuCopy", "mnuNextBatch", "mnuCopyWholeListing",
                                "mnuStopListing"}));
    QStringList menus;
    for (QAction* menu : w.menuBar()->actions()) menus << menu->text();
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Options", "&Help"}));
    QCOMPARE(w.windowTitle(), QString("Ledgerly"));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.windowIcon().availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  }
};

}  // namespace ledgerly

QTEST_MAIN(ledgerly::FrmMainTest)
#include "frm_main_test.moc"
