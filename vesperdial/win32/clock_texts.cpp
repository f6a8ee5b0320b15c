/*
 * Adapts the shared date-text code to Windows. LocaleDateSource writes a date through
 * GetDateFormatA and tells lead bytes apart in that locale's code page. UpdateTexts feeds the
 * local time through one long-lived TextUpdater into Texts.
 */
#include "clock_texts.h"

#include <cstring>

namespace vesperdial {

FaceTexts Texts;

namespace {

TextUpdater Updater;
constexpr char kDatePicture[] = "d' / 'MMM' / 'yyyy";

// GetDateFormatA converts with the locale's ANSI code page; a locale that has none (0) leaves
// the system's (CP_ACP).
UINT DateCodePage(LCID locale) {
  DWORD code_page = CP_ACP;
  // LOCALE_RETURN_NUMBER writes the number as a DWORD, so the buffer size is counted in chars; if
  // the call fails, CP_ACP stays.
  GetLocaleInfoA(locale, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                 reinterpret_cast<LPSTR>(&code_page), sizeof code_page / sizeof(char));
  return code_page;
}

}  // namespace

LocaleDateSource::LocaleDateSource(LCID locale)
    : locale_(locale), code_page_(DateCodePage(locale)) {}

std::string LocaleDateSource::WriteDate(const LocalTime& time) const {
  SYSTEMTIME day = {};
  day.wYear = time.year;
  day.wMonth = time.month;
  day.wDay = time.day;
  char date[256] = {};
  // Only the date fields are set: the picture reads nothing else.
  GetDateFormatA(locale_, 0, &day, kDatePicture, date, sizeof date);
  return date;
}

bool LocaleDateSource::IsLeadByte(unsigned char byte) const {
  return IsDBCSLeadByteEx(code_page_, byte) != FALSE;
}

LocalTime ToLocalTime(const SYSTEMTIME& time) {
  LocalTime plain;
  plain.year = time.wYear;
  plain.month = time.wMonth;
  plain.day = time.wDay;
  plain.hour = time.wHour;
  plain.minute = time.wMinute;
  plain.second = time.wSecond;
  return plain;
}

void FormatDateText(LCID locale, const SYSTEMTIME& time, char (&DateText)[20]) {
  const std::array<char, 20> field = FormatDateText(ToLocalTime(time), LocaleDateSource(locale));
  // Copies all 20 bytes of the field, terminator included, after the shared FormatDateText has cut
  // it to length.
  std::memcpy(DateText, field.data(), sizeof DateText);
}

bool UpdateTexts() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return Updater.Update(ToLocalTime(now), LocaleDateSource(LOCALE_USER_DEFAULT), Texts);
}

}  // namespace vesperdial
