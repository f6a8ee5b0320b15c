#include "read_ahead_policy.h"

#include <algorithm>

namespace ledgerly {
namespace {

// The median of the last searches, so that one slow moment of a busy machine, or one huge
// folder among small ones, does not decide.
template <typename T, std::size_t N>
T Median(std::array<T, N> values) {
  std::nth_element(values.begin(), values.begin() + N / 2, values.end());
  return values[N / 2];
}

}  // namespace

ReadAheadPolicy::ReadAheadPolicy(unsigned most_workers, unsigned processors, bool from_start)
    : most_workers_(most_workers),
      processors_(processors),
      from_start_(from_start),
      waiting_(from_start && most_workers > 0),
      workers_(from_start ? most_workers : 0) {}

void ReadAheadPolicy::CountSearch(std::chrono::nanoseconds spent, std::size_t entries) {
  const std::size_t slot = counted_++ % kSearchesToJudge;
  excess_[slot] = spent - std::chrono::duration_cast<std::chrono::nanoseconds>(kPerEntry) *
                              static_cast<long long>(entries);
  entries_[slot] = entries;
  Decide();
}

void ReadAheadPolicy::Decide() {
  if (from_start_ || most_workers_ == 0 || counted_ < kSearchesToJudge) return;
  waiting_ = Median(excess_) > kWaitingSearch;
  if (waiting_) {
    workers_ = most_workers_;
  } else if (processors_ >= 2 && Median(entries_) >= kBigFolderEntries) {
    workers_ = 1;
  } else {
    workers_ = 0;
  }
}

}  // namespace ledgerly
