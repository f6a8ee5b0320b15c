// Where the batches of a listing end, found once when the listing is complete, so that the
// window can say "Batch n of N" from the first batch on.
#pragma once

#include <cstddef>
#include <vector>

#include "entry_list.h"

namespace ledgerly {

// A batch is always shorter than this, counted in UTF-16 characters with every CR LF.
inline constexpr std::size_t kBatchLimit = 41369;

// For each batch of `lines` in turn, the position just past its last line (1-based, so the
// last value is Count() + 1). A batch takes lines from the front while their total stays
// below kBatchLimit; the first line that would reach it starts the next batch, and every
// batch takes at least one line, however long. Empty for no line.
std::vector<std::size_t> BatchEnds(const EntryList& lines);

}  // namespace ledgerly
