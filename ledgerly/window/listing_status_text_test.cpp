/*
 * Checks InfoTooltip against a table of statuses, each paired with the exact text expected. Two
 * small lambdas set the listed and stopped flags on top of the batch and line counts.
 */
#include "listing_status_text.h"

#include <gtest/gtest.h>

namespace ledgerly {
namespace {

TEST(InfoTooltipTest, SaysWhereTheUserStandsOrWhyThereIsNothing) {
  auto listed = [](std::size_t batch, std::size_t batches, std::size_t lines) {
    ListingStatus status;
    status.listed = true;
    status.batch = batch;
    status.batch_count = batches;
    status.line_count = lines;
    return status;
  };
  ListingStatus none_with_subfolders = listed(0, 0, 0);
  none_with_subfolders.unlisted_subfolders = true;
  // With a period as separator, 1234 lines come out as "1.234".
  ListingStatus dotted = listed(1, 1, 1234);
  dotted.thousands_separator = u'.';
  auto stopped = [&](std::size_t batch, std::size_t batches, std::size_t lines) {
    ListingStatus status = listed(batch, batches, lines);
    status.stopped = true;
    return status;
  };
  // Never listed, so its tooltip stays empty even though unlisted_subfolders is set.
  ListingStatus working;
  working.unlisted_subfolders = true;

  // A stopped listing of 1 of 1 batches hides the batch, while 2 of 7 shows it. A single line
  // takes the singular in every shape.
  const struct {
    ListingStatus status;
    std::u16string tooltip;
  } cases[] = {
      {listed(3, 99, 80063), u"Batch 3 of 99 \u00B7 80,063 lines"},
      {listed(1, 1, 1), u"Batch 1 of 1 \u00B7 1 line"},
      {listed(1200, 1380, 1000000), u"Batch 1,200 of 1,380 \u00B7 1,000,000 lines"},
      {dotted, u"Batch 1 of 1 \u00B7 1.234 lines"},
      {listed(0, 0, 0), u"No files"},
      {none_with_subfolders, u"No files \u00B7 turn on Scan Subdirectories to list its subfolders"},
      {working, u""},
      {stopped(1, 1, 12345), u"Stopped \u00B7 12,345 lines (not complete)"},
      {stopped(0, 0, 0), u"Stopped \u00B7 0 lines (not complete)"},
      {stopped(2, 7, 1), u"Stopped \u00B7 1 line (not complete) \u00B7 batch 2 of 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(InfoTooltip(c.status), c.tooltip);
}

}  // namespace
}  // namespace ledgerly
