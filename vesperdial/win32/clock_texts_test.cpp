#include "clock_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vesperdial {
namespace {

SYSTEMTIME Day(WORD year, WORD month, WORD day) {
  SYSTEMTIME time = {};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  return time;
}

TEST(FormatDateText, WritesThePictureInTheLocale) {
  char text[20];
  std::memset(text, 'x', sizeof text);
  FormatDateText(MAKELCID(0x0409, SORT_DEFAULT), Day(2010, 12, 6), text);
  EXPECT_STREQ(text, "6 / Dec / 2010");
  FormatDateText(MAKELCID(0x0409, SORT_DEFAULT), Day(2010, 9, 26), text);
  EXPECT_STREQ(text, "26 / Sep / 2010");
}

TEST(FormatDateText, KeepsTheFirst19CharactersOfALongerDate) {
  // Guarani writes September in full: "26 / Jasyporundy / 2010" does not fit the 20-byte field.
  const LCID guarani = MAKELCID(0x0474, SORT_DEFAULT);
  char whole[64] = {};
  const SYSTEMTIME day = Day(2010, 9, 26);
  GetDateFormatA(guarani, 0, &day, "d' / 'MMM' / 'yyyy", whole, sizeof whole);
  ASSERT_GT(std::strlen(whole), 19u) << whole;
  char text[20];
  std::memset(text, 'x', sizeof text);
  FormatDateText(guarani, day, text);
  EXPECT_EQ(std::string(text), std::string(whole, 19));
}

}  // namespace
}  // namespace vesperdial
