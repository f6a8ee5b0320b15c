#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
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
    EntryList list;
    for (const auto& line : lines) list.Append(line);
    listing.TakeLines(std::move(list));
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
  // A listing of no line is still a listing: the window can say there are no files.
  EXPECT_TRUE(window.status().listed);
  EXPECT_EQ(window.status().line_count, 0u);
  EXPECT_EQ(window.status().batch_count, 0u);
  EXPECT_FALSE(window.status().has_next);
  EXPECT_EQ(listing.WholeListingText(100), u"");
}

TEST(BatchEndsTest, MatchTheBatchesShownOneByOne) {
  const struct {
    std::vector<std::size_t> lengths;
    std::vector<std::size_t> ends;
  } cases[] = {
      {{}, {}},
      {{5}, {2}},
      {{20000, 20000, 1368}, {4}},     // 41368 characters: one batch
      {{20000, 20000, 1369}, {3, 4}},  // 41369: the last line starts a second
      {{41000, 400, 3}, {2, 4}},       // a shorter line after the stopping one waits
      {{50000, 10}, {2, 3}},           // a line over the limit is a batch of its own
      {{30000, 30000, 30000, 2}, {2, 3, 5}},
  };
  for (const auto& c : cases) {
    EntryList lines;
    for (const std::size_t length : c.lengths) lines.Append(LineOf(length));
    EXPECT_EQ(BatchEnds(lines), c.ends) << c.lengths.size() << " lines";
  }
}

TEST_F(BatchedDisplayTest, StatusCountsTheBatchesFromTheFirstAndOffersTheNextWhileOneExists) {
  Pending({LineOf(30000, u'a'), LineOf(30000, u'b'), LineOf(10, u'c'), LineOf(30000, u'd')});
  listing.ShowNextBatch();
  const struct {
    std::size_t batch;
    bool has_next;
  } steps[] = {{1, true}, {2, true}, {3, false}};
  for (const auto& step : steps) {
    const ListingStatus status = window.status();
    EXPECT_TRUE(status.listed);
    EXPECT_EQ(status.batch, step.batch);
    EXPECT_EQ(status.batch_count, 3u);
    EXPECT_EQ(status.line_count, 4u);
    EXPECT_EQ(status.has_next, step.has_next);
    EXPECT_EQ(listing.Status().has_next, step.has_next);
    listing.ClickInfo();
  }
  // sInfoAction stays "NEXT" after the last batch, but there is nothing left to offer; the
  // click past the end told the window nothing new.
  EXPECT_EQ(listing.sInfoAction, kNextAction);
  EXPECT_EQ(window.statuses().size(), 3u);
  EXPECT_FALSE(listing.Status().has_next);
}

TEST_F(BatchedDisplayTest, WholeListingIsEveryBatchInOrderAtEveryStepAndLeavesTxtMainAlone) {
  std::vector<std::u16string> lines;
  std::u16string whole;
  for (int i = 0; i < 3000; ++i) {
    lines.push_back(LineOf(10 + (i * 53) % 70, static_cast<char16_t>(u'a' + i % 26)));
    whole += lines.back();
  }
  // A line above U+00FF is held as UTF-16, the others one byte a character.
  lines.push_back(u"\u0416\u00e9\r\n");
  whole += lines.back();
  Pending(lines);
  listing.ShowNextBatch();
  std::u16string batches = window.text();
  while (listing.Status().has_next) {
    const std::u16string shown = window.text();
    const int texts_before = window.text_sets();
    EXPECT_EQ(listing.WholeListingText(whole.size()), whole);
    EXPECT_EQ(window.text_sets(), texts_before);
    EXPECT_EQ(window.text(), shown);
    listing.ClickInfo();
    batches += window.text();
  }
  EXPECT_EQ(batches, whole);
  // Still whole once every batch has been shown: the lines stay until the next listing.
  EXPECT_EQ(listing.colPending, nullptr);
  EXPECT_EQ(listing.WholeListingText(whole.size()), whole);
  // One unit short of the whole text gives nothing, never a part.
  EXPECT_EQ(listing.WholeListingText(whole.size() - 1), std::nullopt);
}

}  // namespace
}  // namespace ledgerly

namespace ledgerly {
namespace {

// A window that runs out of memory showing its second batch.
class ShortOfMemoryWindow : public FakeListingWindow {
 public:
  void SetListingText(std::u16string text) override {
    if (!text.empty() && ++batches_ == 2) throw std::bad_alloc();
    FakeListingWindow::SetListingText(std::move(text));
  }

 private:
  int batches_ = 0;
};

TEST(BatchedDisplayOutOfMemoryTest, EndsTheListingWhereItRanOutAndTheNextOneStartsAfresh) {
  FakeFileSystem fs;
  for (int i = 0; i < 600; ++i) fs.AddFile("/r/" + std::string(200, 'n') + std::to_string(i), 1);
  ShortOfMemoryWindow window;
  Listing listing(fs, window);
  ListingOptions options;
  options.extensions = true;
  listing.RefreshListing("/r", options);
  const std::u16string first_batch = window.text();
  ASSERT_EQ(listing.sInfoAction, kNextAction);

  EXPECT_NO_THROW(listing.ClickInfo());
  EXPECT_EQ(window.text(), first_batch) << "the batch shown stays";
  EXPECT_EQ(listing.colPending, nullptr);
  EXPECT_EQ(listing.sInfoAction, u"");
  EXPECT_FALSE(window.busy());

  EXPECT_NO_THROW(listing.RefreshListing("/r", options));
  EXPECT_EQ(window.text().substr(0, 100), first_batch.substr(0, 100));
  EXPECT_EQ(listing.sInfoAction, kNextAction);
}

}  // namespace
}  // namespace ledgerly
