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

}  // namespace
}  // namespace vesperdial
