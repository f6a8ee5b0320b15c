#include "locale_date.h"

#include <QString>

namespace vesperdial {

LocalTime ToLocalTime(const QDateTime& local_time) {
  const QDate date = local_time.date();
  const QTime time = local_time.time();
  LocalTime plain;
  plain.year = static_cast<std::uint16_t>(date.year());
  plain.month = static_cast<std::uint16_t>(date.month());
  plain.day = static_cast<std::uint16_t>(date.day());
  plain.hour = static_cast<std::uint16_t>(time.hour());
  plain.minute = static_cast<std::uint16_t>(time.minute());
  plain.second = static_cast<std::uint16_t>(time.second());
  return plain;
}

std::string LocaleDateSource::WriteDate(const LocalTime& time) const {
  const QDate date(time.year, time.month, time.day);
  // The day and year are ASCII digits whatever the locale: the font has no other digits, and
  // locales with digits of their own would leave only the slashes. The month is the locale's.
  const QLocale ascii = QLocale::c();
  const QString formatted = ascii.toString(date, QStringLiteral("d")) + QStringLiteral(" / ") +
                            locale_.toString(date, QStringLiteral("MMM")) + QStringLiteral(" / ") +
                            ascii.toString(date, QStringLiteral("yyyy"));
  std::string bytes;
  for (const char32_t c : formatted.toUcs4()) bytes += static_cast<char>(c < 256 ? c : U'?');
  return bytes;
}

std::array<char, 20> FormatDateText(const QDate& date, const QLocale& locale) {
  return FormatDateText(ToLocalTime(QDateTime(date, QTime(0, 0))), LocaleDateSource(locale));
}

FaceTexts TextsAt(const QDateTime& local_time, const QLocale& locale) {
  return TextsAt(ToLocalTime(local_time), LocaleDateSource(locale));
}

}  // namespace vesperdial
