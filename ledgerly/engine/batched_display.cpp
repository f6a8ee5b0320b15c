// Listing::ShowNextBatch and the click on lblInfo: the pending lines move into txtMain in
// batches shorter than kBatchLimit characters, from the front of colPending.
#include <string>
#include <string_view>

#include "listing.h"

namespace ledgerly {

void Listing::ShowNextBatch() {
  window_.SetInfoCaption(u"");
  if (!colPending) return;
  if (colPending->Empty()) {
    colPending.reset();
    return;
  }

  // Measure first, so the batch text is allocated once at its exact length. Only the lines
  // of this batch (and the one that ends it) are looked at, never the rest of the listing.
  // The first line is always taken, however long, so every click makes progress.
  std::size_t total = 0;
  std::size_t count = 0;
  const std::size_t pending = colPending->Count();
  while (count < pending) {
    const std::size_t length = colPending->Length(count + 1);
    if (count > 0 && total + length >= kBatchLimit) break;
    total += length;
    ++count;
  }

  std::u16string batch;
  batch.reserve(total);
  colPending->AppendTextTo(batch, 1, count);
  colPending->RemoveFirst(count);
  window_.SetListingText(std::move(batch));

  if (!colPending->Empty()) {
    window_.SetInfoCaption(kMoreFilesCaption);
    sInfoAction = kNextAction;
  } else {
    colPending.reset();
    window_.SetInfoCaption(u"");
  }
}

void Listing::ClickInfo() {
  if (sInfoAction == kNextAction) ShowNextBatch();
}

}  // namespace ledgerly
