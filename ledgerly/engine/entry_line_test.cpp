#include "entry_line.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_file_system.h"
#include "fake_listing_window.h"

namespace ledgerly {
namespace {

TEST(StripExtensionTest, CutsAtTheLastDotAnywhereInThePath) {
  const struct {
    std::u16string path;
    std::u16string stripped;
  } cases[] = {
      {u"report.txt", u"report"},
      {u"archive.tar.gz", u"archive.tar"},
      {u"README", u"README"},
      {u"sub/report.txt", u"sub/report"},
      {u"notes.old/readme", u"notes"},
      {u"my.dir/", u"my"},
      {u"sub/.profile", u"sub/"},
      {u".profile", u""},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StripExtension(std::u16string_view(c.path)), c.stripped);
    // The byte form used while building lines cuts at the same place.
    const std::string bytes(c.path.begin(), c.path.end());
    const std::string stripped_bytes(c.stripped.begin(), c.stripped.end());
    EXPECT_EQ(StripExtension(std::string_view(bytes)), stripped_bytes);
  }
}

class EntryLineTest : public ::testing::Test {
 protected:
  EntryLineTest() {
    fs.AddFile("/r/report.txt", 1234);
    fs.AddFile("/r/photo.jpeg", 52311);
    fs.AddFile("/r/empty.dat", 0);
    fs.AddFile("/r/.profile", 12);
    fs.AddFile("/r/big.iso", 3221225472);
    fs.AddFile("/r/sub/report.txt", 1234567);
    fs.AddDirectory("/r/my.dir");
  }

  std::u16string LineFor(const std::string& rel_path) {
    EntryList lines;
    builder.AddEntry("/r/", rel_path, lines);
    EXPECT_EQ(lines.Count(), 1u);
    return lines.Count() == 1 ? lines.Item(1).ToU16String() : u"";
  }

  void Options(bool extensions, bool sizes) {
    window.Check(Option::kExtension, extensions);
    window.Check(Option::kFileSize, sizes);
  }

  FakeFileSystem fs;
  FakeListingWindow window;
  EntryLineBuilder builder{fs, window, u','};
};

TEST_F(EntryLineTest, LineFollowsTheTwoDisplayOptions) {
  const struct {
    bool extensions;
    bool sizes;
    std::string rel_path;
    std::u16string line;
  } cases[] = {
      {true, false, "report.txt", u"report.txt\r\n"},
      {false, false, "report.txt", u"report\r\n"},
      {true, true, "sub/report.txt", u"sub/report.txt - 1,234,567\r\n"},
      {false, true, "photo.jpeg", u"photo - 52,311\r\n"},
      {true, true, "empty.dat", u"empty.dat - 0\r\n"},
      {false, true, ".profile", u" - 12\r\n"},
      {false, false, ".profile", u"\r\n"},
      {true, true, "big.iso", u"big.iso - 3,221,225,472\r\n"},
      {true, true, "sub/", u"sub/\r\n"},
      {false, true, "my.dir/", u"my\r\n"},
  };
  for (const auto& c : cases) {
    Options(c.extensions, c.sizes);
    EXPECT_EQ(LineFor(c.rel_path), c.line) << c.rel_path;
  }
}

TEST_F(EntryLineTest, LengthIsQueriedOnTheFullPathWithItsExtension) {
  Options(false, true);
  LineFor("photo.jpeg");
  LineFor("sub/");
  // The directory's line asks nothing: its length could never be read.
  EXPECT_EQ(fs.length_queries(), std::vector<std::string>{"/r/photo.jpeg"});

  Options(true, false);
  LineFor("report.txt");
  EXPECT_EQ(fs.length_queries().size(), 1u);
}

TEST_F(EntryLineTest, UnreadableLengthLeavesTheSizeOut) {
  Options(true, true);
  fs.FailFileLength("/r/report.txt");
  EXPECT_EQ(LineFor("report.txt"), u"report.txt\r\n");
  EXPECT_EQ(LineFor("gone.txt"), u"gone.txt\r\n");
}

TEST_F(EntryLineTest, NameIsShownAsDisplayText) {
  Options(false, false);
  EXPECT_EQ(LineFor("evil\nname.txt"), u"evil?name\r\n");
  EXPECT_EQ(LineFor("caf\xE9.txt"), u"caf\uFFFD\r\n");
  EXPECT_EQ(LineFor("\xC3\xA9t\xC3\xA9.txt"), u"\u00E9t\u00E9\r\n");
}

// Separators of the user's locale, one byte or not, with names that decode and names that
// show as themselves, each with a size.
TEST_F(EntryLineTest, OtherThousandsSeparators) {
  Options(true, true);
  fs.AddFile("/r/sub/r\xC3\xA9sum\xC3\xA9.txt", 1234567);
  const struct {
    char16_t separator;
    std::string rel_path;
    std::u16string line;
  } cases[] = {
      {u'.', "sub/report.txt", u"sub/report.txt - 1.234.567\r\n"},
      {u'\u00A0', "sub/report.txt", u"sub/report.txt - 1\u00A0234\u00A0567\r\n"},
      {u'\u202F', "sub/report.txt", u"sub/report.txt - 1\u202F234\u202F567\r\n"},
      {u'\0', "sub/report.txt", u"sub/report.txt - 1234567\r\n"},
      {u'\u00A0', "sub/r\xC3\xA9sum\xC3\xA9.txt", u"sub/r\u00E9sum\u00E9.txt - 1\u00A0234\u00A0567\r\n"},
      {u'\u202F', "sub/r\xC3\xA9sum\xC3\xA9.txt", u"sub/r\u00E9sum\u00E9.txt - 1\u202F234\u202F567\r\n"},
  };
  for (const auto& c : cases) {
    EntryLineBuilder other(fs, window, c.separator);
    EntryList lines;
    other.AddEntry("/r/", c.rel_path, lines);
    EXPECT_EQ(lines.Item(1).ToU16String(), c.line) << static_cast<int>(c.separator);
  }
}

TEST_F(EntryLineTest, AppendsAtTheEnd) {
  Options(true, false);
  EntryList lines;
  lines.Append(u"first\r\n");
  builder.AddEntry("/r/", "report.txt", lines);
  ASSERT_EQ(lines.Count(), 2u);
  EXPECT_EQ(lines.Item(1).ToU16String(), u"first\r\n");
  EXPECT_EQ(lines.Item(2).ToU16String(), u"report.txt\r\n");
}

}  // namespace
}  // namespace ledgerly
