/*
 * Checks both the string form and the buffer form against one table: zero, group boundaries, both
 * 64-bit extremes, negatives, other separators, and no separator at all.
 */
#include "grouped_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace ledgerly {
namespace {

TEST(GroupedNumberTest, GroupsDigitsByThrees) {
  const struct {
    std::int64_t value;
    char16_t separator;
    std::u16string shown;
  } cases[] = {
      {0, u',', u"0"},
      {7, u',', u"7"},
      {999, u',', u"999"},
      {1000, u',', u"1,000"},
      {52311, u',', u"52,311"},
      {1234567, u',', u"1,234,567"},
      {3221225472, u',', u"3,221,225,472"},
      {std::numeric_limits<std::int64_t>::max(), u',', u"9,223,372,036,854,775,807"},
      {-1234, u',', u"-1,234"},
      {std::numeric_limits<std::int64_t>::min(), u',', u"-9,223,372,036,854,775,808"},
      {1234567, u'.', u"1.234.567"},
      {1234567, u'\u202F', u"1\u202F234\u202F567"},
      {1234567, u'\0', u"1234567"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGroupedNumber(c.value, c.separator), c.shown) << c.value;
    char16_t room[kGroupedNumberRoom];
    // A buffer of exactly kGroupedNumberRoom units must hold the longest case, the minimum value:
    // a sign, 19 digits and 6 separators.
    EXPECT_EQ(std::u16string(room, WriteGroupedNumber(room, c.value, c.separator)), c.shown);
  }
}

}  // namespace
}  // namespace ledgerly
