/*
 * Checks that only the exact texts "True" and "False" parse, case and spaces included, that
 * OptionText round-trips, and that ReadOptionValues asks for each key in kOptionKeys order and
 * fills in defaults.
 */
#include "option_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ledgerly {
namespace {

TEST(OptionKeys, ParsesOnlyTheTwoTextsItWrites) {
  struct Case {
    std::u16string text;
    bool fallback;
    bool expected;
  };
  // The empty text and texts with a stray space all give the fallback, which each row sets
  // opposite to what a loose match would return.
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
    // The fallback is the opposite of the value, so a pass cannot come from the fallback.
    EXPECT_EQ(ParseOptionText(OptionText(value), !value), value);
  }
  EXPECT_EQ(OptionText(true), u"True");
  EXPECT_EQ(OptionText(false), u"False");
}

TEST(OptionKeys, StoreTextsGiveValuesDefaultsForTheRest) {
  // Extensions missing, File Size on, Sub Dirs edited by hand, Sorted off.
  std::vector<std::u16string> asked;
  const OptionValues values = ReadOptionValues([&](std::u16string_view key) {
    asked.emplace_back(key);
    if (key == u"File Size") return std::optional<std::u16string>(u"True");
    if (key == u"Sub Dirs") return std::optional<std::u16string>(u"maybe");
    if (key == u"Sorted") return std::optional<std::u16string>(u"False");
    return std::optional<std::u16string>();
  });
  // Extensions is missing and takes its default, true; "maybe" gives Sub Dirs its default, false.
  EXPECT_EQ(values, (OptionValues{true, true, false, false}));
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"Extensions", u"File Size", u"Sub Dirs", u"Sorted"}));
  // A store that gives nothing at all gives every default.
  EXPECT_EQ(ReadOptionValues([](std::u16string_view) { return std::optional<std::u16string>(); }),
            (OptionValues{true, false, false, true}));
}

}  // namespace
}  // namespace ledgerly
