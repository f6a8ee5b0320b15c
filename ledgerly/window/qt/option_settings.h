// The per-user settings store of the four listing options: QSettings("Ledgerly",
// "Ledgerly"), that is ~/.config/Ledgerly/Ledgerly.conf, group "Settings", values the texts
// "True" and "False". A store that cannot be read gives the defaults; one that cannot be
// written keeps its old file whole (QSettings writes a temporary file and renames it).
#pragma once

#include <QSettings>

#include "option_keys.h"

namespace ledgerly {

// The user's own store of the options.
QSettings OpenOptionStore();

OptionValues RestoreOptions(QSettings& store);
// Returns false when the store could not be written.
bool SaveOptions(QSettings& store, const OptionValues& values);

}  // namespace ledgerly
