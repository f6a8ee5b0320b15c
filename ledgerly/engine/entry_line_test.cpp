#include "entry_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fake_file_system.h"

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

// Lengths as the file system's search gives them; a path that is missing here has none.
const std::map<std::string, std::int64_t> kLengths = {
    {"report.txt", 1234},         {"photo.jpeg", 52311}, {"empty.dat", 0},
    {".profile", 12},             {"big.iso", 3221225472}, {"sub/report.txt", 1234567},
    {"sub/r\xC3\xA9sum\xC3\xA9.txt", 1234567},
};

// The line `builder` makes of `rel_path`: a directory's when it ends in '/', else a file's.
std::u16string LineOf(EntryLineBuilder& builder, const std::string& rel_path) {
  EntryList lines;
  if (rel_path.ends_with('/')) {
    builder.AddDirectory(rel_path, lines);
  } else {
    const std::size_t cut = rel_path.rfind('/') + 1;  // 0 when there is none
    const auto length = kLengths.find(rel_path);
    builder.AddFile(std::string_view(rel_path).substr(0, cut), std::string_view(rel_path).substr(cut),
                    length == kLengths.end() ? std::nullopt : std::optional(length->second), lines);
  }
  EXPECT_EQ(lines.Count(), 1u);
  return lines.Count() == 1 ? lines.Item(1).ToU16String() : u"";
}

class EntryLineTest : public ::testing::Test {
 protected:
  std::u16string LineFor(const std::string& rel_path) {
    EntryLineBuilder builder(fs, options);
    return LineOf(builder, rel_path);
  }

  void Options(bool extensions, bool sizes) {
    options.extensions = extensions;
    options.file_sizes = sizes;
  }

  FakeFileSystem fs;
  ListingOptions options;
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
      {false, true, "sub/report.txt", u"sub/report - 1,234,567\r\n"},
      {false, true, "photo.jpeg", u"photo - 52,311\r\n"},
      {true, true, "empty.dat", u"empty.dat - 0\r\n"},
      {false, true, ".profile", u" - 12\r\n"},
      {false, false, ".profile", u"\r\n"},
      {true, true, "big.iso", u"big.iso - 3,221,225,472\r\n"},
      {true, true, "sub/", u"sub/\r\n"},
      {false, true, "my.dir/", u"my\r\n"},
      // Without a '.' in the name, the last one of the path may lie in a directory's name.
      {false, false, "notes.old/readme", u"notes\r\n"},
      {false, true, "notes.old/sub/", u"notes\r\n"},
      {true, false, "notes.old/readme", u"notes.old/readme\r\n"},
  };
  for (const auto& c : cases) {
    Options(c.extensions, c.sizes);
    EXPECT_EQ(LineFor(c.rel_path), c.line) << c.rel_path;
  }
}

TEST_F(EntryLineTest, UnknownLengthLeavesTheSizeOut) {
  Options(true, true);
  EXPECT_EQ(LineFor("gone.txt"), u"gone.txt\r\n");
}

TEST_F(EntryLineTest, NameIsShownAsDisplayText) {
  Options(false, false);
  EXPECT_EQ(LineFor("evil\nname.txt"), u"evil?name\r\n");
  EXPECT_EQ(LineFor("caf\xE9.txt"), u"caf\uFFFD\r\n");
  EXPECT_EQ(LineFor("\xC3\xA9t\xC3\xA9.txt"), u"\u00E9t\u00E9\r\n");
  // Each part of the path shows as it would in the whole path.
  EXPECT_EQ(LineFor("d\xC3\xA9j\xC3\xA0/\x01x.txt"), u"d\u00E9j\u00E0/?x\r\n");
  EXPECT_EQ(LineFor("bad\xFF/ok.txt"), u"bad\uFFFD/ok\r\n");
}

// Separators of the user's locale, one byte or not, with names that decode and names that
// show as themselves, each with a size.
TEST_F(EntryLineTest, OtherThousandsSeparators) {
  Options(true, true);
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
    options.thousands_separator = c.separator;
    EXPECT_EQ(LineFor(c.rel_path), c.line) << static_cast<int>(c.separator);
  }
}

TEST_F(EntryLineTest, AppendsAtTheEnd) {
  Options(true, false);
  EntryList lines;
  lines.Append(u"first\r\n");
  EntryLineBuilder builder(fs, options);
  builder.AddFile("", "report.txt", std::nullopt, lines);
  ASSERT_EQ(lines.Count(), 2u);
  EXPECT_EQ(lines.Item(1).ToU16String(), u"first\r\n");
  EXPECT_EQ(lines.Item(2).ToU16String(), u"report.txt\r\n");
}

}  // namespace
}  // namespace ledgerly
