// The per-user settings store of the four listing options: the file Ledgerly/Ledgerly.conf
// in the user's configuration folder (~/.config unless XDG_CONFIG_HOME says otherwise),
// group "Settings", values the texts "True" and "False".
//
// Only a regular file is read or written, or one created where none is: a pipe, a device,
// a folder or a dangling link in its place gives the defaults and is left as it is. A
// store that is a link to a regular file (dotfiles kept elsewhere) is updated at the
// link's end and stays a link. A store that cannot be written keeps its old file whole
// (QSettings writes a temporary file beside it and renames it).
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "option_keys.h"

namespace ledgerly {

// Where the user's store lives. In Qt's test mode for standard paths this is a test
// location, never the user's own.
QString OptionStorePath();

// The user's own store of the options, or null when its file is there but is no regular
// file (nor a link to one): then it is neither read nor written.
std::unique_ptr<QSettings> OpenOptionStore();

// The options in `store`, each its default where the store holds no "True" or "False".
OptionValues RestoreOptions(QSettings& store);
// The defaults of all four, for a store that cannot be opened.
OptionValues DefaultOptions();
// Returns false when the store could not be written.
bool SaveOptions(QSettings& store, const OptionValues& values);

}  // namespace ledgerly
