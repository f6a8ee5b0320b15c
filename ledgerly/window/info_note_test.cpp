/*
 * Checks that the note leads the tooltip through the listing it was set before or over, then
 * vanishes once the next listing is running.
 */
#include "info_note.h"

#include <gtest/gtest.h>

#include "listing_status_text.h"

namespace ledgerly {
namespace {

ListingStatus Listed(std::size_t lines) {
  ListingStatus status;
  status.listed = true;
  status.line_count = lines;
  // An empty listing has no batches; any other listing is one batch.
  status.batch = status.batch_count = lines > 0 ? 1 : 0;
  return status;
}

// Value-initialized, so not listed, as while a listing runs.
const ListingStatus kRunning{};

TEST(InfoNote, SetBeforeTheFirstListingStaysThroughItAndGoesWhenTheNextStarts) {
  InfoNote note;
  note.Set(u"\"/x\" was not opened", kRunning);
  EXPECT_EQ(note.Tooltip(kRunning), u"\"/x\" was not opened");
  EXPECT_EQ(note.Tooltip(Listed(3)), u"\"/x\" was not opened\n" + InfoTooltip(Listed(3)));
  EXPECT_EQ(note.Tooltip(Listed(3)), u"\"/x\" was not opened\n" + InfoTooltip(Listed(3)));
  // The running status after a listed one clears the note, and this status's own tooltip is empty.
  EXPECT_EQ(note.Tooltip(kRunning), u"");
  EXPECT_EQ(note.Tooltip(Listed(2)), InfoTooltip(Listed(2)));
}

TEST(InfoNote, SetOverAShownListingGoesWhenTheNextStarts) {
  InfoNote note;
  EXPECT_EQ(note.Tooltip(Listed(0)), u"No files");
  note.Set(u"refused", Listed(0));
  EXPECT_EQ(note.Tooltip(Listed(0)), u"refused\nNo files");
  EXPECT_EQ(note.Tooltip(kRunning), u"");
}

}  // namespace
}  // namespace ledgerly
