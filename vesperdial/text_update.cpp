#include "text_update.h"

#include <algorithm>
#include <cstring>

namespace vesperdial {
namespace {

void WriteTwoDigits(std::array<char, 3>& field, unsigned value) {
  field = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), '\0'};
}

}  // namespace

std::size_t WholeCharacterBytes(std::string_view text, std::size_t limit,
                                const LeadBytePredicate& is_lead_byte) {
  // Characters are read from the start: a byte after a lead byte is its trail, whatever its value,
  // so the boundaries cannot be found by looking back from the limit.
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t character = is_lead_byte(static_cast<unsigned char>(text[length])) ? 2 : 1;
    if (length + character > limit) break;
    length += character;
  }
  return std::min(length, text.size());
}

std::array<char, 20> FormatDateText(const LocalTime& time, const DateSource& dates) {
  std::array<char, 20> field{};
  const std::string date = dates.WriteDate(time);
  std::string_view text(date.c_str());  // up to the first zero byte
  const std::size_t length = WholeCharacterBytes(
      text, field.size() - 1, [&dates](unsigned char byte) { return dates.IsLeadByte(byte); });
  std::memcpy(field.data(), text.data(), length);
  return field;
}

FaceTexts TextsAt(const LocalTime& time, const DateSource& dates) {
  FaceTexts texts;
  texts.DateText = FormatDateText(time, dates);
  WriteTwoDigits(texts.SecondText, time.second);
  WriteTwoDigits(texts.MinuteText, time.minute);
  WriteTwoDigits(texts.HourText, time.hour);
  return texts;
}

bool TextUpdater::Update(const LocalTime& time, const DateSource& dates, FaceTexts& texts) {
  if (time.second == LastSecond) return false;
  LastSecond = time.second;
  texts = TextsAt(time, dates);
  return true;
}

}  // namespace vesperdial
