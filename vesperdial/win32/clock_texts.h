// The face's four text fields and their per-second rewrite from the local time and the user's
// locale (GetLocalTime, GetDateFormatA, wsprintfA).
#pragma once

#include <windows.h>

#include "face_data.h"

namespace vesperdial {

extern FaceTexts Texts;

// Rewrites the four fields when the second differs from the last one seen (which starts at 0)
// and answers whether it did.
bool UpdateTexts();

// The date as `locale` writes "d' / 'MMM' / 'yyyy" (the clock passes LOCALE_USER_DEFAULT): at
// most 19 characters, always terminated, also when the locale's text is longer.
void FormatDateText(LCID locale, const SYSTEMTIME& time, char (&DateText)[20]);

}  // namespace vesperdial
