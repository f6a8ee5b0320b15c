// The engine's UTF-16 texts as Qt strings: both are UTF-16, so this is a copy, not a
// conversion.
#pragma once

#include <QString>
#include <string_view>

namespace ledgerly {

inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace ledgerly
