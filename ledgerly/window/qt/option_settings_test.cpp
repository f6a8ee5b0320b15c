#include "option_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "option_keys.h"

namespace ledgerly {
namespace {

// Options in the order of kOptionKeys: Extensions, File Size, Sub Dirs, Sorted.
constexpr OptionValues kDefaults{true, false, false, true};

QSettings Store() { return QSettings("Ledgerly", "Ledgerly"); }

}  // namespace

class OptionSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QSettings store = Store();
    const QFileInfo file(store.fileName());
    QDir(file.absolutePath()).removeRecursively();
  }

  void emptyStoreGivesTheDefaults() {
    QSettings store = Store();
    QCOMPARE(RestoreOptions(store), kDefaults);
  }

  void savedOptionsComeBackAsTrueAndFalseTexts() {
    {
      QSettings store = Store();
      QVERIFY(SaveOptions(store, {true, true, false, false}));
    }
    QSettings store = Store();
    QCOMPARE(store.value("Settings/Extensions").toString(), QString("True"));
    QCOMPARE(store.value("Settings/File Size").toString(), QString("True"));
    QCOMPARE(store.value("Settings/Sub Dirs").toString(), QString("False"));
    QCOMPARE(store.value("Settings/Sorted").toString(), QString("False"));
    QCOMPARE(RestoreOptions(store), (OptionValues{true, true, false, false}));
  }

  void unknownTextsGiveTheDefault() {
    {
      QSettings store = Store();
      store.setValue("Settings/Extensions", "false");  // wrong case
      store.setValue("Settings/File Size", "1");
      store.setValue("Settings/Sub Dirs", QStringList{"True", "True"});
      store.setValue("Settings/Sorted", "garbage");
    }
    QSettings store = Store();
    QCOMPARE(RestoreOptions(store), kDefaults);
  }

  void unreadableAndUnwritableStoreGivesDefaultsAndLeavesNoFile() {
    // A folder where the file should be: neither readable nor writable, even for root.
    QSettings probe = Store();
    const QString path = probe.fileName();
    QVERIFY(QDir().mkpath(path));
    {
      QSettings store = Store();
      QCOMPARE(RestoreOptions(store), kDefaults);
      QVERIFY(!SaveOptions(store, {false, true, true, false}));
    }
    QVERIFY(QFileInfo(path).isDir());
    // No temporary or half-written file is left beside it.
    QCOMPARE(
        QDir(QFileInfo(path).absolutePath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList{QFileInfo(path).fileName()});
    QDir(path).removeRecursively();
  }
};

}  // namespace ledgerly

QTEST_GUILESS_MAIN(ledgerly::OptionSettingsTest)
#include "option_settings_test.moc"
