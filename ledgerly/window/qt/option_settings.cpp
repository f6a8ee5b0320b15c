#include "option_settings.h"

#include <sys/stat.h>

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>

#include "option_keys.h"
#include "qt_text.h"

namespace ledgerly {

QString OptionStorePath() {
  const QString application = ToQString(kSettingsApplication);
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
         application + '/' + application + ".conf";
}

std::unique_ptr<QSettings> OpenOptionStore() {
  const QString path = OptionStorePath();
  const QByteArray name = QFile::encodeName(path);
  struct stat status;
  if (lstat(name.constData(), &status) != 0) {
    // None yet: the first save creates it. Any other failure leaves it alone.
    if (errno != ENOENT) return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
  }
  if (S_ISREG(status.st_mode)) return std::make_unique<QSettings>(path, QSettings::IniFormat);
  if (!S_ISLNK(status.st_mode)) return nullptr;
  // A link is followed to its end, which must be a regular file; the store is opened there,
  // so that a save replaces that file and the link stays.
  char* target = realpath(name.constData(), nullptr);
  if (target == nullptr) return nullptr;
  // The end is checked by its own bytes; a path that would not come back whole from text
  // is left alone rather than read or written under another name.
  const QByteArray target_bytes(target);
  std::free(target);
  const QString resolved = QFile::decodeName(target_bytes);
  if (QFile::encodeName(resolved) != target_bytes) return nullptr;
  if (stat(target_bytes.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  return std::make_unique<QSettings>(resolved, QSettings::IniFormat);
}

OptionValues DefaultOptions() {
  // A store with no entries at all: every option its default, by the one shared rule.
  return ReadOptionValues([](std::u16string_view) { return std::optional<std::u16string>(); });
}

OptionValues RestoreOptions(QSettings& store) {
  store.beginGroup(ToQString(kSettingsSection));
  const OptionValues values = ReadOptionValues([&store](std::u16string_view key) {
    const QVariant stored = store.value(ToQString(key));
    // Only a plain text can be "True" or "False"; a list or a missing entry is neither.
    if (stored.typeId() != QMetaType::QString) return std::optional<std::u16string>();
    return std::optional<std::u16string>(stored.toString().toStdU16String());
  });
  store.endGroup();
  return values;
}

bool SaveOptions(QSettings& store, const OptionValues& values) {
  store.beginGroup(ToQString(kSettingsSection));
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    store.setValue(ToQString(kOptionKeys[i].key), ToQString(OptionText(values[i])));
  }
  store.endGroup();
  store.sync();
  return store.status() == QSettings::NoError;
}

}  // namespace ledgerly
