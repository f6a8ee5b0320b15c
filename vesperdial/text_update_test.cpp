#include "text_update.h"

#include <gtest/gtest.h>

#include <string>

namespace vesperdial {
namespace {

// Writes the date in English, or a fixed text when one is given; no two-byte characters.
class FixedDates final : public DateSource {
 public:
  std::string WriteDate(const LocalTime& time) const override {
    if (!fixed.empty()) return fixed;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::to_string(time.day) + " / " + kMonths[time.month - 1] + " / " +
           std::to_string(time.year);
  }
  bool IsLeadByte(unsigned char) const override { return false; }
  std::string fixed;
};

LocalTime At(int day, int hour, int minute, int second) {
  LocalTime time;
  time.year = 2010;
  time.month = 12;
  time.day = static_cast<std::uint16_t>(day);
  time.hour = static_cast<std::uint16_t>(hour);
  time.minute = static_cast<std::uint16_t>(minute);
  time.second = static_cast<std::uint16_t>(second);
  return time;
}

std::string Text(const std::array<char, 3>& field) { return field.data(); }
std::string Text(const std::array<char, 20>& field) { return field.data(); }

TEST(TextUpdater, RewritesTheTextsOnlyWhenTheSecondChanges) {
  const FixedDates english;
  TextUpdater updater;
  FaceTexts texts;
  // The last second starts at 0: a first tick in second 0 changes nothing.
  EXPECT_FALSE(updater.Update(At(6, 7, 8, 0), english, texts));
  EXPECT_EQ(texts.HourText[0], '\0');
  EXPECT_TRUE(updater.Update(At(6, 23, 5, 9), english, texts));
  EXPECT_EQ(Text(texts.HourText), "23");
  EXPECT_EQ(Text(texts.MinuteText), "05");
  EXPECT_EQ(Text(texts.SecondText), "09");
  EXPECT_EQ(Text(texts.DateText), "6 / Dec / 2010");
  // Time set back by whole minutes: the second is the same, so nothing changes yet.
  EXPECT_FALSE(updater.Update(At(6, 1, 2, 9), english, texts));
  EXPECT_EQ(Text(texts.HourText), "23");
  EXPECT_TRUE(updater.Update(At(7, 1, 2, 10), english, texts));
  EXPECT_EQ(Text(texts.HourText), "01");
  EXPECT_EQ(Text(texts.DateText), "7 / Dec / 2010");
}

TEST(TextsAt, WritesTwoDigitsWithALeadingZero) {
  const FixedDates english;
  const FaceTexts texts = TextsAt(At(31, 0, 0, 59), english);
  EXPECT_EQ(Text(texts.HourText), "00");
  EXPECT_EQ(Text(texts.MinuteText), "00");
  EXPECT_EQ(Text(texts.SecondText), "59");
  EXPECT_EQ(Text(texts.DateText), "31 / Dec / 2010");
}

TEST(FormatDateText, KeepsNineteenBytesOfALongerDateAndStopsAtAZeroByte) {
  FixedDates dates;
  dates.fixed = "26 / Jasyporundy / 2010";
  std::array<char, 20> field = FormatDateText(At(26, 0, 0, 0), dates);
  EXPECT_EQ(Text(field), "26 / Jasyporundy / ");
  EXPECT_EQ(field[19], '\0');
  dates.fixed = std::string("6 / Dec\0 / 2010", 15);
  field = FormatDateText(At(6, 0, 0, 0), dates);
  EXPECT_EQ(std::string(field.data(), field.size()),
            std::string("6 / Dec") + std::string(13, '\0'));
}

// Shift-JIS-like bytes: 0x81 to 0x9F open a two-byte character.
bool IsTestLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0x9F; }

class DoubleByteDates final : public DateSource {
 public:
  std::string WriteDate(const LocalTime&) const override { return date; }
  bool IsLeadByte(unsigned char byte) const override { return IsTestLeadByte(byte); }
  std::string date;
};

TEST(WholeCharacterBytes, NeverSplitsATwoByteCharacterAtTheLimit) {
  const std::string lead = "\x82";
  const struct {
    std::string text;
    std::size_t bytes;
  } cases[] = {
      {"6 / Dec / 2010", 14},                          // shorter than the limit
      {std::string(25, 'a'), 19},                      // one byte a character
      {std::string(18, 'a') + lead + "A" + "zz", 18},  // 19th byte opens a pair: left out
      {std::string(17, 'a') + lead + "A" + "zz", 19},  // the pair ends at byte 19: kept
      // A trail byte in the lead bytes' range at byte 19 still ends its pair.
      {std::string(17, 'a') + lead + "\x9F" + "zz", 19},
      {lead + "\x9F" + lead + "\x40" + std::string(20, 'b'), 19},
      // A lead byte at the limit is left out even without a trail; within it, it stays.
      {std::string(18, 'a') + lead, 18},
      {std::string(10, 'a') + lead, 11},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WholeCharacterBytes(c.text, 19, IsTestLeadByte), c.bytes) << c.text.size();
}

TEST(FormatDateText, CutsADoubleByteDateOnACharacterBoundary) {
  DoubleByteDates dates;
  // "6 / " and eleven two-byte characters (bytes 4 to 25): byte 18 opens the eighth of them.
  dates.date = "6 / ";
  for (int i = 0; i < 11; ++i) dates.date += "\x8C\x8E";
  dates.date += " / 2010";
  const std::array<char, 20> field = FormatDateText(At(6, 0, 0, 0), dates);
  EXPECT_EQ(Text(field), dates.date.substr(0, 18));
  EXPECT_EQ(field[18], '\0');
  EXPECT_EQ(field[19], '\0');
}

}  // namespace
}  // namespace vesperdial
