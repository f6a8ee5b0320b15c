#include "option_settings.h"

#include "option_keys.h"
#include "qt_text.h"

namespace ledgerly {
QSettings OpenOptionStore() {
  return QSettings(ToQString(kSettingsApplication), ToQString(kSettingsApplication));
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
