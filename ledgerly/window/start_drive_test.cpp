#include "start_drive.h"

#include <gtest/gtest.h>

namespace ledgerly {
namespace {

TEST(StartDrive, FirstItemMatchingTheProgramFolderWins) {
  struct Case {
    std::vector<std::u16string> items;
    std::u16string program_dir;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {{u"/", u"/home"}, u"/home/ann/bin", 0},  // "/" comes first and starts every path
      {{u"c:", u"d:"}, u"C:\\Tools", 0},        // letter case is ignored
      {{u"c:", u"d:"}, u"D:\\", 1},
      {{u"c: [SYSTEM]", u"d:"}, u"C:\\Tools", std::nullopt},  // a named item never matches
      {{u"/ [root]", u"/media/usb [STICK]"}, u"/media/usb/x", std::nullopt},
      {{u"/media/usb"}, u"/media", std::nullopt},  // program folder shorter than the item
      {{u"/MEDIA/Usb"}, u"/media/usb", 0},
      {{}, u"/opt", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindStartDrive(c.items, c.program_dir), c.expected)
        << std::string(c.program_dir.begin(), c.program_dir.end());
  }
}

}  // namespace
}  // namespace ledgerly
