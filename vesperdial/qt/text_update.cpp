#include "text_update.h"

#include <QString>
#include <cstdio>

namespace vesperdial {
namespace {

void WriteTwoDigits(std::array<char, 3>& field, int value) {
  std::snprintf(field.data(), field.size(), "%02u", static_cast<unsigned>(value) % 100u);
}

}  // namespace

std::array<char, 20> FormatDateText(const QDate& date, const QLocale& locale) {
  std::array<char, 20> text{};
  // The day and year are ASCII digits whatever the locale: the font has no other digits, and
  // locales with digits of their own would leave only the slashes. The month is the locale's.
  const QLocale ascii = QLocale::c();
  const QString formatted = ascii.toString(date, QStringLiteral("d")) + QStringLiteral(" / ") +
                            locale.toString(date, QStringLiteral("MMM")) + QStringLiteral(" / ") +
                            ascii.toString(date, QStringLiteral("yyyy"));
  std::size_t length = 0;
  for (const char32_t c : formatted.toUcs4()) {
    if (length + 1 == text.size() || c == 0) break;
    text[length++] = static_cast<char>(c < 256 ? c : U'?');
  }
  return text;
}

FaceTexts TextsAt(const QDateTime& local_time, const QLocale& locale) {
  const QTime time = local_time.time();
  FaceTexts texts;
  texts.DateText = FormatDateText(local_time.date(), locale);
  WriteTwoDigits(texts.SecondText, time.second());
  WriteTwoDigits(texts.MinuteText, time.minute());
  WriteTwoDigits(texts.HourText, time.hour());
  return texts;
}

bool TextUpdater::Update(const QDateTime& local_time, const QLocale& locale, FaceTexts& texts) {
  const auto second = static_cast<std::uint16_t>(local_time.time().second());
  if (second == LastSecond) return false;
  LastSecond = second;
  texts = TextsAt(local_time, locale);
  return true;
}

}  // namespace vesperdial
