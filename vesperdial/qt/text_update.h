// The per-second rewrite of the face's text fields: hours, minutes and seconds as two digits
// (24-hour clock whatever the locale) and the date as "d' / 'MMM' / 'yyyy" with the locale's
// month name and ASCII digits, in 8-bit characters and at most 19 of them.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <array>
#include <cstdint>

#include "face_data.h"

namespace vesperdial {

// The date as Latin-1 bytes, one a character (so the copyright sign stays 169 and a character
// beyond Latin-1 becomes '?', which has no glyph), cut to 19 and terminated.
std::array<char, 20> FormatDateText(const QDate& date, const QLocale& locale);

// The four fields as they read at a given local time.
FaceTexts TextsAt(const QDateTime& local_time, const QLocale& locale);

class TextUpdater {
 public:
  // Rewrites all four fields when the second differs from the one of the last update and
  // answers whether it did. The last second starts at 0, as the clock's does.
  bool Update(const QDateTime& local_time, const QLocale& locale, FaceTexts& texts);

 private:
  std::uint16_t LastSecond = 0;
};

}  // namespace vesperdial
