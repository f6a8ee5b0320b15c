// frmMain with folders from outside and Save Listing As, on the offscreen platform: where the
// lists stand after `ledgerly PATH`, the note of a path that cannot be opened, drops taken and
// refused, and the greying of Save Listing As.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "frm_main.h"
#include "manual_ticks.h"
#include "posix_file_system.h"

namespace ledgerly {

// Each test slot builds its own frmMain from Environment(), and init() gives every slot a new
// scratch folder and resets the ticks first, so no test sees another's folders or listing.
class FrmMainFilesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  PosixFileSystem file_system_;
  testing::ManualTicks ticks_;

  QString Path(const QString& name) const { return dir_->path() + "/" + name; }
  // QFile::encodeName gives the path as the system's bytes, the form that OpenFromCommandLine,
  // program_dir and working_dir take.
  static std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

  // A start in "start", with the scratch folder as a drive of its own beside "/".
  WindowEnvironment Environment() {
    WindowEnvironment environment;
    environment.file_system = &file_system_;
    environment.ticks = &ticks_;
    // With both folders on "start", a window given no path opens there and lists "s.txt"; a
    // relative argument such as "../photos 2024" is resolved against this working folder.
    environment.program_dir = environment.working_dir = Bytes(Path("start"));
    // The scratch folder as a second drive lets a test check that opening a folder inside it also
    // moves the drive list to that drive.
    environment.drive_items = {"/", dir_->path()};
    return environment;
  }

  static QString Listing(frmMain& w) {
    return w.findChild<QPlainTextEdit*>("txtMain")->toPlainText();
  }
  static QString Tooltip(frmMain& w) { return w.findChild<QWidget*>("lblInfo")->toolTip(); }
  static QComboBox* Drives(frmMain& w) { return w.findChild<QComboBox*>("driveMain"); }
  static QAction* SaveItem(frmMain& w) { return w.findChild<QAction*>("mnuSaveListingAs"); }

  bool ShowAndList(frmMain& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    // The test folders all hold a file, so an empty box still means the first listing has not been
    // shown; both waits give up after 3000 ms.
    return QTest::qWaitFor([&] { return !w.last_path().empty() && !Listing(w).isEmpty(); }, 3000);
  }

  // Sends a drag of `data` over the window and then, when it was taken, its drop.
  static bool Drop(frmMain& w, QMimeData* data) {
    const QPoint at(w.width() - 20, w.height() / 2);
    // Copy and move are both offered: the window picks copy, which the next check requires.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    if (!enter.isAccepted()) return false;
    if (enter.dropAction() != Qt::CopyAction) return false;  // never a move
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
    return drop.isAccepted();
  }

 private slots:
  void init() {
    // Qt's test mode keeps the settings store that the window reads and writes apart from the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    for (const char* folder : {"start", "photos 2024", "other"}) QVERIFY(QDir(dir_->path()).mkpath(folder));
    for (const char* file : {"start/s.txt", "photos 2024/a.jpg", "photos 2024/b.jpg", "other/o.txt"}) {
      QFile out(Path(file));
      QVERIFY(out.open(QIODevice::WriteOnly));
    }
    // The manual clock starts at 5,000,000; tests move it only with Advance, as after a folder
    // change.
    ticks_.Set(5'000'000);
  }

  void aFolderOrAFileOnTheCommandLineOpensItsFolderOnItsDrive() {
    // The folder itself, a file inside it and a path relative to "start" all open the same folder.
    for (const QString& argument : {Path("photos 2024"), Path("photos 2024/b.jpg"),
                                    QString("../photos 2024")}) {
      frmMain w(Environment());
      QVERIFY2(!SaveItem(w)->isEnabled(), "Save Listing As is offered with no listing");
      w.OpenFromCommandLine(Bytes(argument));
      QCOMPARE(w.DirPath(), Path("photos 2024"));
      QCOMPARE(Drives(w)->currentText(), dir_->path());
      QVERIFY(ShowAndList(w));
      QCOMPARE(Listing(w), QString("a.jpg\nb.jpg\n"));
      QVERIFY(SaveItem(w)->isEnabled());
      QVERIFY2(!Tooltip(w).contains("not opened"), qPrintable(Tooltip(w)));
    }
  }

  void aMissingPathStartsAsWithoutOneAndTheTooltipSaysSoUntilTheUserMovesOn() {
    frmMain w(Environment());
    w.OpenFromCommandLine(Bytes(Path("gone")));
    QCOMPARE(w.DirPath(), Path("start"));
    QVERIFY(ShowAndList(w));
    // The note on the failed path comes first and the listing's status follows on the next line.
    QCOMPARE(Tooltip(w), "\"" + Path("gone") + "\" was not opened: there is no such folder or "
                         "file.\nBatch 1 of 1 \u00b7 1 line");
    // Moving to another folder starts a listing without it.
    QVERIFY(w.SetDirPath(Path("other")));
    // Advancing the manual clock by 1001 passes the watcher's hold-off, so its next tick lists the
    // folder now chosen.
    ticks_.Advance(1001);
    QVERIFY(QTest::qWaitFor([&] { return Listing(w) == "o.txt\n"; }, 3000));
    QCOMPARE(Tooltip(w), QString("Batch 1 of 1 \u00b7 1 line"));
  }

  void aDroppedFolderIsListedAtOnceAndOtherDragsAreRefused() {
    frmMain w(Environment());
    QVERIFY(ShowAndList(w));
    QCOMPARE(Listing(w), QString("s.txt\n"));

    QMimeData text;
    text.setText("words");
    // Neither plain text nor a local path that does not exist carries a folder to open, so both
    // drags are refused before any drop.
    QVERIFY(!Drop(w, &text));
    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(Path("gone"))});
    QVERIFY(!Drop(w, &missing));

    QMimeData folders;  // the first folder among the items, within the watcher's hold-off
    folders.setUrls({QUrl::fromLocalFile(Path("other/o.txt")), QUrl::fromLocalFile(Path("photos 2024")),
                     QUrl::fromLocalFile(Path("other"))});
    QVERIFY(Drop(w, &folders));
    QVERIFY(QTest::qWaitFor([&] { return Listing(w) == "a.jpg\nb.jpg\n"; }, 3000));
    QCOMPARE(QString::fromStdString(w.last_path()), Path("photos 2024"));

    QMimeData file;
    // A dragged file opens the folder that holds it, as a file named on the command line does.
    file.setUrls({QUrl::fromLocalFile(Path("other/o.txt"))});
    QVERIFY(Drop(w, &file));
    QVERIFY(QTest::qWaitFor([&] { return Listing(w) == "o.txt\n"; }, 3000));
  }
};

}  // namespace ledgerly

QTEST_MAIN(ledgerly::FrmMainFilesTest)
#include "frm_main_files_test.moc"
