#include "option_settings.h"

#include "option_keys.h"
#include "qt_text.h"

namespace ledgerly {
QSettings OpenOptionStore() {
  return QSettings(ToQString(kSettingsApplication), ToQString(kSettingsApplication));
}

OptionValues RestoreOptions(QSettings& store) {
  OptionValues values{};
  store.beginGroup(ToQString(kSettingsSection));
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    const OptionKey& option = kOptionKeys[i];
    const QVariant stored = store.value(ToQString(option.key));
    // Only a plain text can be "True" or "False"; a list or a missing entry is neither.
    const QString text = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    values[i] = ParseOptionText(text.toStdU16String(), option.default_value);
  }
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
