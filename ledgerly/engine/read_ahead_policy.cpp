#include "read_ahead_policy.h"

namespace ledgerly {

ReadAheadPolicy::ReadAheadPolicy(unsigned most_workers, unsigned processors, bool from_start)
    : most_workers_(most_workers),
      processors_(processors),
      from_start_(from_start),
      waiting_(from_start && most_workers > 0),
      workers_(from_start ? most_workers : 0) {}

void ReadAheadPolicy::CountSearch(std::chrono::nanoseconds spent, std::size_t entries) {
  const std::size_t slot = counted_++ % kSearchesToJudge;
  const bool waited = spent - std::chrono::duration_cast<std::chrono::nanoseconds>(kPerEntry) *
                                  static_cast<long long>(entries) >
                      kWaitingSearch;
  const bool big = entries >= kBigFolderEntries || spent >= kLongSearch;
  waited_count_ += static_cast<std::size_t>(waited) - static_cast<std::size_t>(waited_[slot]);
  big_count_ += static_cast<std::size_t>(big) - static_cast<std::size_t>(big_[slot]);
  waited_[slot] = waited;
  big_[slot] = big;
  Decide();
}

void ReadAheadPolicy::Decide() {
  if (from_start_ || most_workers_ == 0) return;
  if (counted_ < kSearchesToJudge) {
    // Too few to judge on their median; only a start where every search waited tells.
    if (counted_ >= kEarlySearches && waited_count_ == counted_) {
      waiting_ = true;
      workers_ = most_workers_;
    }
    return;
  }
  // The median of the last searches, so that one slow moment of a busy machine, or one huge
  // folder among small ones, does not decide.
  constexpr std::size_t kHalf = kSearchesToJudge / 2;
  waiting_ = waited_count_ >= kHalf;
  if (waiting_) {
    workers_ = most_workers_;
  } else if (processors_ >= 2 && big_count_ >= kHalf) {
    workers_ = 1;
  } else {
    workers_ = 0;
  }
}

}  // namespace ledgerly
