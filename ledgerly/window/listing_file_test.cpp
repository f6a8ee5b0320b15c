/*
 * Tests the byte conversion against hand-written UTF-8 and drives SaveListing through a recording
 * FileReplacement whose every step can be made to fail. It also checks the offered file names and
 * the failure text. LongListing is built so that piece boundaries land on a CR LF and on a
 * surrogate pair, and the joined pieces must equal ListingFileBytes of the whole listing.
 */
#include "listing_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace ledgerly {
namespace {

TEST(ListingFileBytes, IsUtf8WithTheLineEndAsked) {
  // Mixes characters of one to four UTF-8 bytes with CR LF line ends.
  const std::u16string listing = u"a\u00e9 b.txt\r\n\u65e5\U0001F600 - 1,024\r\n";
  EXPECT_EQ(ListingFileBytes(listing, LineEnd::kCrLf),
            "a\xc3\xa9 b.txt\r\n\xe6\x97\xa5\xf0\x9f\x98\x80 - 1,024\r\n");
  // With kLf each CR LF loses its CR; every other byte stays as it is with kCrLf.
  EXPECT_EQ(ListingFileBytes(listing, LineEnd::kLf),
            "a\xc3\xa9 b.txt\n\xe6\x97\xa5\xf0\x9f\x98\x80 - 1,024\n");
  EXPECT_EQ(ListingFileBytes(u"", LineEnd::kLf), "");
}

// Keeps what is written; fails at the step named by `fail_at` (0: Begin, 1: the first Write,
// ..., -1: never) as a full disk would.
struct RecordingReplacement : FileReplacement {
  int fail_at = -1;
  int step = 0;
  std::u16string target;
  std::vector<std::string> pieces;
  bool committed = false;

  // Post-increments, so each call advances the step whether or not it fails.
  SaveError Next() { return step++ == fail_at ? SaveError::kDiskFull : SaveError::kNone; }
  SaveError Begin(const std::u16string& path) override {
    target = path;
    return Next();
  }
  SaveError Write(std::string_view bytes) override {
    if (const SaveError error = Next(); error != SaveError::kNone) return error;
    pieces.emplace_back(bytes);
    return SaveError::kNone;
  }
  SaveError Commit() override {
    if (const SaveError error = Next(); error != SaveError::kNone) return error;
    committed = true;
    return SaveError::kNone;
  }
  unsigned long last_system_error() const override { return 0; }

  std::string Whole() const {
    std::string whole;
    for (const std::string& piece : pieces) whole += piece;
    return whole;
  }
};

// Pieces are 65,536 units: the first would end between a CR and its LF, the second (which
// then starts at that CR) between the two halves of a surrogate pair.
std::u16string LongListing() {
  // 65,535 a's and then a CR: index 65,535 is the CR, so the first piece stops at 65,535 units.
  std::u16string listing(65535, u'a');
  listing += u"\r\n";
  // The second piece starts at that CR; CR, LF and 65,533 b's put the high surrogate on its last
  // unit, so it too drops to 65,535 units.
  listing += std::u16string(65533, u'b');
  listing += u"\U0001F600\r\n";
  // The trailing lines make a third piece, which the check for more than two pieces needs.
  for (int i = 0; i < 1000; ++i) listing += u"abcde\r\n";
  return listing;
}

TEST(SaveListing, WritesEveryByteInPiecesThenCommits) {
  const std::u16string listing = LongListing();
  for (const LineEnd line_end : {LineEnd::kLf, LineEnd::kCrLf}) {
    RecordingReplacement file;
    EXPECT_EQ(SaveListing(file, u"/out/x.txt", listing, line_end), SaveError::kNone);
    EXPECT_EQ(file.target, u"/out/x.txt");
    EXPECT_TRUE(file.committed);
    EXPECT_GT(file.pieces.size(), 2u);
    EXPECT_EQ(file.Whole(), ListingFileBytes(listing, line_end));
  }
}

TEST(SaveListing, AFailureAtAnyStepIsGivenBackAndNothingIsCommitted) {
  const std::u16string listing = LongListing();
  // Steps 0 to 3 are Begin and the three Writes; each failure must be returned with Commit never
  // called.
  for (int fail_at = 0; fail_at < 4; ++fail_at) {
    RecordingReplacement file;
    file.fail_at = fail_at;
    EXPECT_EQ(SaveListing(file, u"/out/x.txt", listing, LineEnd::kLf), SaveError::kDiskFull);
    EXPECT_FALSE(file.committed);
  }
  RecordingReplacement empty;
  empty.fail_at = 1;  // with nothing to write, the next step is the commit
  EXPECT_EQ(SaveListing(empty, u"/out/x.txt", u"", LineEnd::kLf), SaveError::kDiskFull);
  EXPECT_FALSE(empty.committed);
}

TEST(ListingFileName, IsTheFoldersNameAsText) {
  EXPECT_EQ(ListingFileName(u"/home/ann/Photos 2024", kPosixPaths), u"Photos 2024.txt");
  // A trailing slash is dropped before the last name is taken.
  EXPECT_EQ(ListingFileName(u"/home/ann/", kPosixPaths), u"ann.txt");
  EXPECT_EQ(ListingFileName(u"/", kPosixPaths), u"Listing.txt");
  EXPECT_EQ(ListingFileName(u"", kPosixPaths), u"Listing.txt");
  EXPECT_EQ(ListingFileName(u"C:\\Users\\ann\\Docs", kWindowsPaths), u"Docs.txt");
  // For a drive root, the backslash and then the colon are stripped, leaving "C".
  EXPECT_EQ(ListingFileName(u"C:\\", kWindowsPaths), u"C.txt");
  // A UNC share name with its trailing backslash.
  EXPECT_EQ(ListingFileName(u"\\\\server\\share\\", kWindowsPaths), u"share.txt");
}

TEST(SaveFailureText, SaysWhereWhyAndThatTheOldFileStays) {
  EXPECT_EQ(SaveFailureText(SaveError::kDiskFull, u"/a/b.txt", 28),
            u"The listing could not be saved as \"/a/b.txt\".\n\nThere is not enough space on "
            u"the disk.\n\nA file that was there is left as it was.");
  // kOther spells out the system code in decimal.
  EXPECT_NE(SaveFailureText(SaveError::kOther, u"x", 1234).find(u"error 1234."), std::u16string::npos);
  EXPECT_EQ(SaveFailureText(SaveError::kNone, u"x", 0), u"");
}

}  // namespace
}  // namespace ledgerly
