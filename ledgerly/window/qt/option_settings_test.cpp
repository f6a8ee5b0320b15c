#include "option_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "option_keys.h"

namespace ledgerly {
namespace {

// Options in the order of kOptionKeys: Extensions, File Size, Sub Dirs, Sorted.
constexpr OptionValues kDefaults{true, false, false, true};

// Reads the store's file the plain way, to see what a save left there.
QString StoredText(const QString& path, const char* key) {
  return QSettings(path, QSettings::IniFormat).value(QString("Settings/") + key).toString();
}

}  // namespace

class OptionSettingsTest : public QObject {
  Q_OBJECT

  QString path_;

  std::unique_ptr<QSettings> Store() {
    std::unique_ptr<QSettings> store = OpenOptionStore();
    if (!store) qWarning("the store could not be opened");
    return store;
  }

 private slots:
  void initTestCase() {
    // Qt's test locations: these tests remove and replace the store's file.
    QStandardPaths::setTestModeEnabled(true);
    path_ = OptionStorePath();
    QVERIFY2(path_.contains("/.qttest/"), qPrintable(path_));
    // A store that hangs the test fails it instead.
    alarm(60);
  }

  void init() { QDir(QFileInfo(path_).absolutePath()).removeRecursively(); }

  void cleanupTestCase() { QDir(QFileInfo(path_).absolutePath()).removeRecursively(); }

  void emptyStoreGivesTheDefaults() {
    auto store = Store();
    QVERIFY(store);
    QCOMPARE(RestoreOptions(*store), kDefaults);
  }

  void savedOptionsComeBackAsTrueAndFalseTexts() {
    QVERIFY(SaveOptions(*Store(), {true, true, false, false}));
    QCOMPARE(StoredText(path_, "Extensions"), QString("True"));
    QCOMPARE(StoredText(path_, "File Size"), QString("True"));
    QCOMPARE(StoredText(path_, "Sub Dirs"), QString("False"));
    QCOMPARE(StoredText(path_, "Sorted"), QString("False"));
    QCOMPARE(RestoreOptions(*Store()), (OptionValues{true, true, false, false}));
  }

  void unknownTextsGiveTheDefault() {
    {
      QSettings store(path_, QSettings::IniFormat);
      store.setValue("Settings/Extensions", "false");  // wrong case
      store.setValue("Settings/File Size", "1");
      store.setValue("Settings/Sub Dirs", QStringList{"True", "True"});
      store.setValue("Settings/Sorted", "garbage");
    }
    QCOMPARE(RestoreOptions(*Store()), kDefaults);
  }

  // Dotfiles kept elsewhere and linked: the file at the link's end is read and updated,
  // and the link stays a link to it.
  void linkedStoreIsUpdatedAtItsTarget() {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("ledgerly.conf");
    {
      QSettings store(target, QSettings::IniFormat);
      store.setValue("Settings/File Size", "True");
    }
    QVERIFY(QDir().mkpath(QFileInfo(path_).absolutePath()));
    QVERIFY(QFile::link(target, path_));
    QCOMPARE(RestoreOptions(*Store()), (OptionValues{true, true, false, true}));
    QVERIFY(SaveOptions(*Store(), {false, true, true, false}));
    QCOMPARE(QFileInfo(path_).symLinkTarget(), target);
    QCOMPARE(StoredText(target, "Sub Dirs"), QString("True"));
    QCOMPARE(StoredText(target, "Extensions"), QString("False"));
  }

  // Anything but a regular file, or a link to one, is neither read nor written: the
  // defaults come, nothing hangs, and what is there stays as it was.
  void storeThatIsNoRegularFileIsLeftAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a device") << "device";
    QTest::newRow("dangling link") << "dangling";
  }
  void storeThatIsNoRegularFileIsLeftAlone() {
    QFETCH(QString, kind);
    QTemporaryDir elsewhere;
    const QString device = elsewhere.filePath("null");
    QVERIFY(QDir().mkpath(QFileInfo(path_).absolutePath()));
    const QByteArray path = QFile::encodeName(path_);
    if (kind == "pipe") {
      QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else if (kind == "folder") {
      QVERIFY(QDir().mkpath(path_));
    } else if (kind == "device") {
      // A device node of the test's own (the same device as /dev/null), never a real one.
      if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        QSKIP("making a device node needs root");
      }
      QVERIFY(QFile::link(device, path_));
    } else {
      QVERIFY(QFile::link(elsewhere.filePath("nothing"), path_));
    }
    struct stat before, after;
    QCOMPARE(lstat(path.constData(), &before), 0);

    std::unique_ptr<QSettings> store = OpenOptionStore();
    QCOMPARE(store ? RestoreOptions(*store) : kDefaults, kDefaults);
    if (store) QVERIFY(!SaveOptions(*store, {false, true, true, false}));

    QCOMPARE(lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    if (kind == "device") {
      QCOMPARE(lstat(QFile::encodeName(device).constData(), &after), 0);
      QVERIFY(S_ISCHR(after.st_mode));
    }
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("nothing")));
    // No temporary or half-written file is left beside it.
    QCOMPARE(QDir(QFileInfo(path_).absolutePath())
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
             QStringList{QFileInfo(path_).fileName()});
  }
};

}  // namespace ledgerly

QTEST_GUILESS_MAIN(ledgerly::OptionSettingsTest)
#include "option_settings_test.moc"
