// The face's four text fields and their per-second rewrite from the local time (GetLocalTime) and
// the date as the user's locale writes it (GetDateFormatA).
#pragma once

#include <windows.h>

#include <string>

#include "face_data.h"
#include "text_update.h"

namespace vesperdial {

extern FaceTexts Texts;

// The date as GetDateFormatA writes it for `locale`, in the code page it writes in: the locale's
// ANSI code page, or the system's for a locale that has none.
class LocaleDateSource final : public DateSource {
 public:
  explicit LocaleDateSource(LCID locale);
  std::string WriteDate(const LocalTime& time) const override;
  bool IsLeadByte(unsigned char byte) const override;

 private:
  LCID locale_;
  UINT code_page_;
};

LocalTime ToLocalTime(const SYSTEMTIME& time);

// Rewrites the four fields when the second differs from the last one seen (which starts at 0)
// and answers whether it did.
bool UpdateTexts();

// The date as `locale` writes "d' / 'MMM' / 'yyyy" (the clock passes LOCALE_USER_DEFAULT): at
// most 19 bytes, always terminated, also when the locale's text is longer.
void FormatDateText(LCID locale, const SYSTEMTIME& time, char (&DateText)[20]);

}  // namespace vesperdial
