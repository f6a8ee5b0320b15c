// The per-second rewrite of the face's text fields: hours, minutes and seconds as two digits
// (24-hour clock whatever the locale) and the date as the user's locale writes it, cut to the
// whole characters that fit in the field's 19 bytes. Both windows hand in a plain local time and
// their platform's way of writing the date, so the rule is the same on both.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "face_data.h"

namespace vesperdial {

// The local time as the system's clock gives it.
struct LocalTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;  // 1 to 12
  std::uint16_t day = 0;    // 1 to 31
  std::uint16_t hour = 0;   // 0 to 23
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
};

// The user's locale as the date field needs it, in the 8-bit characters the face draws: one byte
// a character, or two in a double-byte code page.
class DateSource {
 public:
  virtual ~DateSource() = default;
  // The date of `time` as the locale writes "d' / 'MMM' / 'yyyy", whole, however long.
  virtual std::string WriteDate(const LocalTime& time) const = 0;
  // Whether `byte` opens a two-byte character of those characters.
  virtual bool IsLeadByte(unsigned char byte) const = 0;
};

using LeadBytePredicate = std::function<bool(unsigned char)>;

// How many bytes of `text` its whole characters take within `limit` bytes: a two-byte character
// that would straddle the limit is left out entirely, never split from its trail byte.
std::size_t WholeCharacterBytes(std::string_view text, std::size_t limit,
                                const LeadBytePredicate& is_lead_byte);

// The date field: the source's date up to any zero byte, cut to whole characters within 19
// bytes and terminated.
std::array<char, 20> FormatDateText(const LocalTime& time, const DateSource& dates);

// The four fields as they read at a given local time.
FaceTexts TextsAt(const LocalTime& time, const DateSource& dates);

class TextUpdater {
 public:
  // Rewrites all four fields when the second differs from the one of the last update and
  // answers whether it did. The last second starts at 0, as the clock's does.
  bool Update(const LocalTime& time, const DateSource& dates, FaceTexts& texts);

 private:
  std::uint16_t LastSecond = 0;
};

}  // namespace vesperdial
