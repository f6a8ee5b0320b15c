#include "option_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace ledgerly {
namespace {

TEST(OptionKeys, ParsesOnlyTheTwoTextsItWrites) {
  struct Case {
    std::u16string text;
    bool fallback;
    bool expected;
  };
  const Case cases[] = {
      {u"True", false, true},   {u"False", true, false}, {u"true", false, false},
      {u"TRUE", false, false},  {u"1", false, false},    {u"yes", false, false},
      {u"", true, true},        {u"False ", true, true}, {u"garbage", true, true},
      {u" True", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseOptionText(c.text, c.fallback), c.expected)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(OptionKeys, TextsRoundTrip) {
  for (bool value : {false, true}) {
    EXPECT_EQ(ParseOptionText(OptionText(value), !value), value);
  }
  EXPECT_EQ(OptionText(true), u"True");
  EXPECT_EQ(OptionText(false), u"False");
}

}  // namespace
}  // namespace ledgerly
