#include "clock_texts.h"

#include <cstring>

namespace vesperdial {

FaceTexts Texts;

namespace {

WORD LastSecond = 0;
constexpr char kDatePicture[] = "d' / 'MMM' / 'yyyy";

}  // namespace

void FormatDateText(LCID locale, const SYSTEMTIME& time, char (&DateText)[20]) {
  if (GetDateFormatA(locale, 0, &time, kDatePicture, DateText, 20) != 0) return;
  // Too long for the field: keep its first 19 characters rather than what the failed call left.
  char whole[256] = {};
  GetDateFormatA(locale, 0, &time, kDatePicture, whole, sizeof whole);
  std::memcpy(DateText, whole, 19);
  DateText[19] = '\0';
}

bool UpdateTexts() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (now.wSecond == LastSecond) return false;
  LastSecond = now.wSecond;
  char date[20] = {};
  FormatDateText(LOCALE_USER_DEFAULT, now, date);
  std::memcpy(Texts.DateText.data(), date, sizeof date);
  wsprintfA(Texts.SecondText.data(), "%02lu", static_cast<unsigned long>(now.wSecond));
  wsprintfA(Texts.MinuteText.data(), "%02lu", static_cast<unsigned long>(now.wMinute));
  wsprintfA(Texts.HourText.data(), "%02lu", static_cast<unsigned long>(now.wHour));
  return true;
}

}  // namespace vesperdial
