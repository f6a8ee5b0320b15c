// colPending: the lines of the current listing not yet shown, the next first. The listing
// keeps all its lines until the next listing starts (for Copy Whole Listing), so this is a
// view of their tail, not a list of its own: showing a batch moves its start on.
#pragma once

#include <cstddef>

#include "entry_list.h"

namespace ledgerly {

class PendingLines {
 public:
  // The lines of `lines` from `first` (1-based) on; `lines` outlives the view.
  explicit PendingLines(const EntryList& lines, std::size_t first = 1)
      : lines_(lines), first_(first) {}

  std::size_t Count() const { return lines_.Count() - (first_ - 1); }
  bool Empty() const { return Count() == 0; }
  // `position` is 1-based, within 1..Count().
  LineText Item(std::size_t position) const { return lines_.Item(first_ + position - 1); }
  std::size_t Length(std::size_t position) const { return lines_.Length(first_ + position - 1); }
  // Where the first pending line stands in the whole listing.
  std::size_t First() const { return first_; }
  // The first `count` lines (at most Count()) are shown.
  void RemoveFirst(std::size_t count) { first_ += count; }

 private:
  const EntryList& lines_;
  std::size_t first_;
};

}  // namespace ledgerly
