/*
 * Checks the Windows date source against real locales: the picture's output in English, the cut of
 * a date longer than the 20-byte field, lead bytes read in each locale's own code page, and that
 * cutting a Chinese date at every length never splits a two-byte character.
 */
#include "clock_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // Filled with 'x' so that a missing terminator or an unwritten byte would show in the
  // comparison.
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
  // Guards the premise: if this locale's date ever fits, the test would prove nothing about the
  // cut.
  ASSERT_GT(std::strlen(whole), 19u) << whole;
  char text[20];
  std::memset(text, 'x', sizeof text);
  FormatDateText(guarani, day, text);
  EXPECT_EQ(std::string(text), std::string(whole, 19));
}

TEST(LocaleDateSource, ReadsLeadBytesInTheCodePageOfTheLocale) {
  const LocaleDateSource japanese(MAKELCID(0x0411, SORT_DEFAULT));  // code page 932
  const LocaleDateSource english(MAKELCID(0x0409, SORT_DEFAULT));   // code page 1252
  EXPECT_TRUE(japanese.IsLeadByte(0x82));
  EXPECT_TRUE(japanese.IsLeadByte(0xE0));
  EXPECT_FALSE(japanese.IsLeadByte('A'));
  EXPECT_FALSE(japanese.IsLeadByte(0xA1));  // a one-byte katakana
  EXPECT_FALSE(english.IsLeadByte(0x82));
}

TEST(LocaleDateSource, CutsItsOwnDateOnlyBetweenCharacters) {
  // Chinese (code page 936) writes the month in two-byte characters: a cut at any length keeps
  // text that still decodes in that code page.
  const LocaleDateSource chinese(MAKELCID(0x0804, SORT_DEFAULT));
  const std::string date = chinese.WriteDate(ToLocalTime(Day(2010, 12, 26)));
  // High-bit bytes must be present, or no cut could fall inside a character.
  ASSERT_TRUE(std::any_of(date.begin(), date.end(), [](char c) { return (c & 0x80) != 0; }))
      << date;
  for (std::size_t limit = 1; limit <= date.size(); ++limit) {
    const std::size_t length = WholeCharacterBytes(
        date, limit, [&chinese](unsigned char byte) { return chinese.IsLeadByte(byte); });
    // A cut inside a two-byte character backs off by its lead byte only, so the length is the
    // limit or one less. MB_ERR_INVALID_CHARS then rejects any prefix that ends mid-character.
    EXPECT_TRUE(length == limit || length + 1 == limit) << limit;
    EXPECT_GT(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, date.data(), static_cast<int>(length),
                                  nullptr, 0),
              0)
        << limit;
  }
}

}  // namespace
}  // namespace vesperdial
