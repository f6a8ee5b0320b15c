/*
 * Tests the directory-list rows (names, levels, open marks, sort order) and the path each row
 * leads back to.
 */
#include "folder_rows.h"

#include <gtest/gtest.h>

namespace ledgerly {
namespace {

// Renders each row as level spaces, its name, "*" when open, then "|", so a whole row list
// compares as one string.
std::u16string Describe(const std::vector<FolderRow>& rows) {
  std::u16string text;
  for (const FolderRow& row : rows) {
    text += std::u16string(static_cast<std::size_t>(row.level), u' ') + row.name +
            (row.open ? u"*" : u"") + u"|";
  }
  return text;
}

TEST(FolderRows, PathFoldersThenSortedSubfolders) {
  struct Case {
    std::u16string path;
    char16_t sep;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"C:\\Users\\ann", u'\\', u"C:\\*| Users*|  ann*|   a|   B|   c|"},
      {u"C:\\", u'\\', u"C:\\*| a| B| c|"},
      {u"c:", u'\\', u"c:\\*| a| B| c|"},
      {u"C:\\Users\\", u'\\', u"C:\\*| Users*|  a|  B|  c|"},
      {u"\\\\server\\share\\docs", u'\\', u"\\\\server\\share\\*| docs*|  a|  B|  c|"},
      {u"/home/ann", u'/', u"/*| home*|  ann*|   a|   B|   c|"},
  };
  for (const Case& c : cases) {
    // The subfolders arrive out of order; a, B, c in the result shows that the sort ignores case.
    EXPECT_EQ(Describe(FolderRows(c.path, {u"c", u"a", u"B"}, c.sep)), c.expected);
  }
}

TEST(FolderRows, EachRowLeadsToItsFolder) {
  const std::u16string path = u"C:\\Users\\ann";
  const auto rows = FolderRows(path, {u"Music", u"docs"}, u'\\');
  // docs comes before Music because, ignoring case, d sorts ahead of m.
  const std::u16string expected[] = {u"C:\\", u"C:\\Users", u"C:\\Users\\ann",
                                     u"C:\\Users\\ann\\docs", u"C:\\Users\\ann\\Music"};
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(PathOfRow(path, rows, i, u'\\'), expected[i]) << i;
  }
  EXPECT_EQ(CurrentRow(rows), 2u);
  // At a root the subfolders hang from it directly.
  const auto root_rows = FolderRows(u"D:\\", {u"x"}, u'\\');
  // The root already ends with a separator, so none is doubled before "x".
  EXPECT_EQ(PathOfRow(u"D:\\", root_rows, 1, u'\\'), u"D:\\x");
  EXPECT_EQ(CurrentRow(root_rows), 0u);
  EXPECT_EQ(PathOfRow(u"D:\\", root_rows, 0, u'\\'), u"D:\\");
}

}  // namespace
}  // namespace ledgerly
