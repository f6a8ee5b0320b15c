/*
 * Formats a signed 64-bit value as "#,##0" through one template shared by the UTF-16 and one-byte
 * forms. The digits come out backwards into a local buffer and are then written forwards, with a
 * separator between groups. The string forms write into a stack buffer of kGroupedNumberRoom units
 * and copy out the span that was written.
 */
#include "grouped_number.h"

#include <cstddef>
#include <cstdint>

namespace ledgerly {

namespace {

template <typename Unit>
Unit* WriteGrouped(Unit* out, std::int64_t value, Unit thousands_separator) {
  // The magnitude is taken unsigned so that the most negative value does not overflow.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Twenty units hold the 19 digits of the largest magnitude, that of the most negative value.
  Unit digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<Unit>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *out++ = '-';
  for (std::size_t i = count; i-- > 0;) {
    *out++ = digits[i];
    // After writing a digit, i is the number of digits still to come, so a separator follows when
    // a multiple of three remain: 1234567 gets one after i=6 and one after i=3, giving 1,234,567.
    if (i != 0 && i % 3 == 0 && thousands_separator != 0) *out++ = thousands_separator;
  }
  return out;
}

}  // namespace

char16_t* WriteGroupedNumber(char16_t* out, std::int64_t value, char16_t thousands_separator) {
  return WriteGrouped(out, value, thousands_separator);
}

char* WriteGroupedNumber(char* out, std::int64_t value, char thousands_separator) {
  return WriteGrouped(out, value, thousands_separator);
}

void AppendGroupedNumber(std::u16string& out, std::int64_t value, char16_t thousands_separator) {
  char16_t text[kGroupedNumberRoom];
  out.append(text, WriteGroupedNumber(text, value, thousands_separator));
}

std::u16string FormatGroupedNumber(std::int64_t value, char16_t thousands_separator) {
  std::u16string out;
  AppendGroupedNumber(out, value, thousands_separator);
  return out;
}

}  // namespace ledgerly
