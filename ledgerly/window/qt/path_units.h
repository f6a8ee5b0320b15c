// Paths held one byte to a 16-bit unit. The drives' memory of their folders (shared with
// front ends whose paths are text) compares paths unit by unit; holding each byte of a path
// as one unit keeps a folder whose name is not UTF-8 as it is.
#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace ledgerly {

inline std::u16string ByteUnits(std::string_view bytes) {
  std::u16string units;
  for (const char byte : bytes) units.push_back(static_cast<unsigned char>(byte));
  return units;
}

inline std::string UnitBytes(std::u16string_view units) {
  std::string bytes;
  for (const char16_t unit : units) bytes.push_back(static_cast<char>(unit));
  return bytes;
}

// A path that is text, as the system's bytes held one to a unit.
inline std::u16string TextAsByteUnits(const QString& text) {
  return ByteUnits(QFile::encodeName(text).toStdString());
}

}  // namespace ledgerly
