// The clock's time and date as Qt gives them: the local time as a plain value, and the date
// written with the user's QLocale for the shared per-second text rule.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <array>
#include <string>

#include "text_update.h"

namespace vesperdial {

LocalTime ToLocalTime(const QDateTime& local_time);

// "d' / 'MMM' / 'yyyy" with the locale's month name, as Latin-1 bytes one a character (so the
// copyright sign stays 169 and a character beyond Latin-1 becomes '?', which has no glyph).
class LocaleDateSource final : public DateSource {
 public:
  explicit LocaleDateSource(const QLocale& locale) : locale_(locale) {}
  std::string WriteDate(const LocalTime& time) const override;
  bool IsLeadByte(unsigned char) const override { return false; }

 private:
  QLocale locale_;
};

// The date field and the four fields at a Qt local time, in the locale given.
std::array<char, 20> FormatDateText(const QDate& date, const QLocale& locale);
FaceTexts TextsAt(const QDateTime& local_time, const QLocale& locale);

}  // namespace vesperdial
