/*
 * Walks the lines once, adding their lengths to find where each batch ends.
 */
#include "batch_plan.h"

namespace ledgerly {

std::vector<std::size_t> BatchEnds(const EntryList& lines) {
  std::vector<std::size_t> ends;
  const std::size_t count = lines.Count();
  std::size_t total = 0;
  std::size_t in_batch = 0;
  for (std::size_t position = 1; position <= count; ++position) {
    const std::size_t length = lines.Length(position);
    // Lengths 20000, 20000 and 1369 reach 41369 at position 3, so 3 ends the first batch. in_batch
    // lets a line over the limit stand alone.
    if (in_batch > 0 && total + length >= kBatchLimit) {
      ends.push_back(position);
      total = 0;
      in_batch = 0;
    }
    total += length;
    ++in_batch;
  }
  if (in_batch > 0) ends.push_back(count + 1);
  return ends;
}

}  // namespace ledgerly
