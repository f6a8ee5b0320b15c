#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "fake_listing_window.h"
#include "listing.h"

namespace ledgerly {
namespace {

// A line of exactly `length` characters, CR LF included; `fill` tells lines apart.
std::u16string LineOf(std::size_t length, char16_t fill = u'x') {
  return std::u16string(length - 2, fill) + u"\r\n";
}

class BatchedDisplayTest : public ::testing::Test {
 protected:
  void Pending(const std::vector<std::u16string>& lines) {
    listing.colPending = std::make_unique<EntryList>();
    for (const auto& line : lines) listing.colPending->Append(line);
  }

  FakeFileSystem fs;
  FakeListingWindow window;
  Listing listing{fs, window};
};

TEST_F(BatchedDisplayTest, BatchEndsBeforeTheLineThatReachesTheLimit) {
  // 41368 characters fit in one batch; one more character starts a second batch.
  const struct {
    std::size_t last_line;
    bool one_batch;
  } cases[] = {{1368, true}, {1369, false}};
  for (const auto& c : cases) {
    Pending({LineOf(20000, u'a'), LineOf(20000, u'b'), LineOf(c.last_line, u'c')});
    listing.ShowNextBatch();
    const std::size_t total = 40000 + c.last_line;
    if (c.one_batch) {
      EXPECT_EQ(window.text().size(), total);
      EXPECT_EQ(listing.colPending, nullptr);
      EXPECT_EQ(window.caption(), u"");
    } else {
      EXPECT_EQ(window.text(), LineOf(20000, u'a') + LineOf(20000, u'b'));
      ASSERT_NE(listing.colPending, nullptr);
      EXPECT_EQ(listing.colPending->Count(), 1u);
      EXPECT_EQ(window.caption(), kMoreFilesCaption);
      EXPECT_EQ(listing.sInfoAction, kNextAction);
      listing.ClickInfo();
      EXPECT_EQ(window.text(), LineOf(c.last_line, u'c'));
    }
  }
}

TEST_F(BatchedDisplayTest, ShorterLinesAfterTheStoppingLineWaitForTheNextBatch) {
  Pending({LineOf(41000, u'a'), LineOf(400, u'b'), LineOf(3, u'c')});
  listing.ShowNextBatch();
  EXPECT_EQ(window.text(), LineOf(41000, u'a'));
  listing.ClickInfo();
  EXPECT_EQ(window.text(), LineOf(400, u'b') + LineOf(3, u'c'));
}

TEST_F(BatchedDisplayTest, EveryBatchIsBelowTheLimitEndsInCrLfAndTheyAddUpToTheListing) {
  std::vector<std::u16string> lines;
  std::u16string whole;
  for (int i = 0; i < 5000; ++i) {
    lines.push_back(LineOf(10 + (i * 37) % 90, static_cast<char16_t>(u'a' + i % 26)));
    whole += lines.back();
  }
  Pending(lines);
  std::u16string shown;
  int batches = 0;
  listing.ShowNextBatch();
  while (true) {
    ++batches;
    const std::u16string& batch = window.text();
    EXPECT_LT(batch.size(), kBatchLimit);
    EXPECT_TRUE(batch.ends_with(u"\r\n"));
    shown += batch;
    if (!listing.colPending) break;
    // A batch is as full as the next line allows.
    EXPECT_GE(batch.size() + listing.colPending->Item(1).size(), kBatchLimit);
    listing.ClickInfo();
  }
  EXPECT_EQ(shown, whole);
  EXPECT_GT(batches, 1);
}

TEST_F(BatchedDisplayTest, LineLongerThanTheLimitStillMakesABatch) {
  Pending({LineOf(50000, u'a'), LineOf(10, u'b')});
  listing.ShowNextBatch();
  EXPECT_EQ(window.text(), LineOf(50000, u'a'));
  listing.ClickInfo();
  EXPECT_EQ(window.text(), LineOf(10, u'b'));
  EXPECT_EQ(listing.colPending, nullptr);
}

TEST_F(BatchedDisplayTest, StatesOfTheLabelAndTheClickAction) {
  Pending({LineOf(30000, u'a'), LineOf(30000, u'b')});
  listing.ShowNextBatch();
  EXPECT_EQ(window.caption(), kMoreFilesCaption);
  EXPECT_EQ(listing.sInfoAction, kNextAction);

  listing.ClickInfo();
  EXPECT_EQ(window.text(), LineOf(30000, u'b'));
  EXPECT_EQ(window.caption(), u"");
  EXPECT_EQ(listing.colPending, nullptr);
  // The last batch leaves the action in place; a click then finds nothing to show.
  EXPECT_EQ(listing.sInfoAction, kNextAction);

  const int texts_before = window.text_sets();
  listing.ClickInfo();
  EXPECT_EQ(window.text_sets(), texts_before);
  EXPECT_EQ(window.text(), LineOf(30000, u'b'));
  EXPECT_EQ(window.caption(), u"");
}

TEST_F(BatchedDisplayTest, ClickWithoutTheNextActionDoesNothing) {
  Pending({LineOf(10)});
  listing.sInfoAction = u"";
  listing.ClickInfo();
  EXPECT_EQ(window.text_sets(), 0);
  EXPECT_TRUE(window.captions().empty());
  ASSERT_NE(listing.colPending, nullptr);
}

TEST_F(BatchedDisplayTest, EmptyOrMissingPendingLinesLeaveTheTextAlone) {
  listing.ShowNextBatch();
  EXPECT_EQ(window.text_sets(), 0);
  EXPECT_EQ(window.caption(), u"");

  Pending({});
  listing.ShowNextBatch();
  EXPECT_EQ(window.text_sets(), 0);
  EXPECT_EQ(listing.colPending, nullptr);
  EXPECT_EQ(window.caption(), u"");
}

}  // namespace
}  // namespace ledgerly
