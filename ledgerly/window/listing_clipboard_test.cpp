#include "listing_clipboard.h"

#include <gtest/gtest.h>

namespace ledgerly {
namespace {

TEST(ListingClipboard, SelectionMapsBackOntoCrLf) {
  // The box shows "alpha¶b.txt¶" : positions 0-5 alpha + break, 6-11 b.txt + break.
  const std::u16string listing = u"alpha\r\nb.txt\r\n";
  struct Case {
    std::size_t start, end;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, 12, listing},      // everything, as Select All gives it
      {0, 5, u"alpha"},      // up to the break
      {0, 6, u"alpha\r\n"},  // the break is both characters
      {5, 7, u"\r\nb"},     {6, 11, u"b.txt"}, {3, 3, u""}, {0, 99, listing},  // clamped
      {7, 2, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListingSlice(listing, c.start, c.end), c.expected) << c.start << "-" << c.end;
  }
}

TEST(ListingClipboard, OtherCharactersCountOneEach) {
  // A name holding a paragraph separator or a surrogate pair still maps one to one.
  const std::u16string listing = u"a\u2029b\r\n\U0001F600x\r\n";
  EXPECT_EQ(ListingSlice(listing, 1, 3), u"\u2029b");
  EXPECT_EQ(ListingSlice(listing, 4, 7), u"\U0001F600x");
}

TEST(ListingClipboard, EmptySelectionCopiesEverything) {
  const std::u16string listing = u"one\r\ntwo\r\n";
  EXPECT_EQ(CopyText(listing, 4, 4), listing);
  EXPECT_EQ(CopyText(listing, 4, 7), u"two");
  EXPECT_EQ(CopyText(u"", 0, 0), u"");
}

TEST(ListingClipboard, BoxThatHoldsCrLfCopiesItsOwnPositions) {
  const std::u16string listing = u"one\r\ntwo\r\n";
  struct Case {
    std::size_t start, end;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, 10, listing},   {0, 5, u"one\r\n"}, {3, 4, u"\r"}, {5, 8, u"two"},
      {0, 99, listing},   {4, 4, listing},      {7, 2, listing},  // empty or reversed: all
      {12, 20, listing},  // past the end: nothing selected
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyTextAsHeld(listing, c.start, c.end), c.expected) << c.start << "-" << c.end;
  }
  EXPECT_EQ(CopyTextAsHeld(u"", 0, 0), u"");
}

}  // namespace
}  // namespace ledgerly
