// Sorts the lines of a listing into ascending natural order. The result is exactly that of
// a Shell sort whose gaps start at half the count and are halved, rounding halves to even,
// down to 1 -- the order of lines that count as equal included -- at O(n log n) cost.
#pragma once

#include "entry_list.h"

namespace ledgerly {

void SortCollection(EntryList& col);

}  // namespace ledgerly
