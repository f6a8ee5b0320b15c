// Listing::ShowNextBatch and the click on lblInfo: the pending lines move into txtMain in
// batches shorter than kBatchLimit characters, from the front of colPending. The listing
// keeps every line until the next listing starts, so the whole of it can still be copied.
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "listing.h"

namespace ledgerly {

void Listing::TakeLines(EntryList lines, bool unlisted_subfolders, char16_t thousands_separator,
                        bool stopped) {
  colPending.reset();
  lines_ = std::move(lines);
  batch_ends_ = BatchEnds(lines_);
  batches_shown_ = 0;
  listed_ = true;
  unlisted_subfolders_ = unlisted_subfolders;
  stopped_ = stopped;
  thousands_separator_ = thousands_separator;
  colPending = std::make_unique<PendingLines>(lines_);
}

void Listing::ShowNextBatch() {
  window_.SetInfoCaption(u"");
  if (!colPending) return;
  if (colPending->Empty()) {
    colPending.reset();
    ReportStatus();
    return;
  }

  // The batch's end was measured when the listing was taken, so the text is allocated once
  // at its exact length; only this batch's lines are looked at.
  const std::size_t first = colPending->First();
  const std::size_t count = batch_ends_[batches_shown_] - first;
  std::size_t total = 0;
  for (std::size_t k = 1; k <= count; ++k) total += colPending->Length(k);

  // Out of memory for this batch, here or in the window that shows it, ends the listing where
  // it ran out; the window stays as it was and the next listing starts afresh.
  try {
    std::u16string batch;
    batch.reserve(total);
    lines_.AppendTextTo(batch, first, count);
    window_.SetListingText(std::move(batch));
  } catch (const std::exception&) {
    colPending.reset();
    sInfoAction.clear();
    ReportStatus();
    return;
  }
  colPending->RemoveFirst(count);
  ++batches_shown_;

  if (!colPending->Empty()) {
    window_.SetInfoCaption(kMoreFilesCaption);
    sInfoAction = kNextAction;
  } else {
    colPending.reset();
    window_.SetInfoCaption(u"");
  }
  ReportStatus();
}

void Listing::ClickInfo() {
  if (sInfoAction == kNextAction) ShowNextBatch();
}

ListingStatus Listing::Status() const {
  ListingStatus status;
  status.listed = listed_ && (batches_shown_ > 0 || lines_.Empty());
  status.batch = batches_shown_;
  status.batch_count = batch_ends_.size();
  status.line_count = lines_.Count();
  status.has_next = sInfoAction == kNextAction && colPending && !colPending->Empty();
  status.unlisted_subfolders = unlisted_subfolders_;
  status.stopped = stopped_;
  status.thousands_separator = thousands_separator_;
  return status;
}

std::optional<std::u16string> Listing::WholeListingText(std::size_t max_units) const {
  std::size_t total = 0;
  for (std::size_t position = 1; position <= lines_.Count(); ++position) {
    total += lines_.Length(position);
    if (total > max_units) return std::nullopt;
  }
  try {
    std::u16string text;
    text.reserve(total);
    if (!lines_.Empty()) lines_.AppendTextTo(text, 1, lines_.Count());
    return text;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return std::nullopt;
}

}  // namespace ledgerly
