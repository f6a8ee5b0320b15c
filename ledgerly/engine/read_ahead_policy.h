// Decides how many searches a walk keeps in flight beside its own, from what its searches
// cost. Searches ahead of the walk pay for the hand-off between threads in two cases only:
// when they wait on their disk or network (then many in flight hide the waits), or when
// folders are big enough, or their searches long enough (lengths asked for each file), that
// searching one beside the walk's lines saves more than handing it over costs (then one
// worker, where a second processor is there to run it). Anywhere else, and before enough
// searches were seen to tell (but for a start where every search waited), the walk searches
// alone.
//
// Plain code: it is told each search's time and entries and reads no clock, starts no thread,
// so a table of costs tests it.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

#include "read_ahead_tuning.h"

namespace ledgerly {

class ReadAheadPolicy {
 public:
  // At most `most_workers` beside the walk (the listing's bound within its budget of open
  // files; 0 reads nothing ahead); `processors` the process may run on. With `from_start`,
  // searches count as waiting from the first one on.
  ReadAheadPolicy(unsigned most_workers, unsigned processors, bool from_start);

  // One search gave `entries` entries in `spent`.
  void CountSearch(std::chrono::nanoseconds spent, std::size_t entries);

  // Workers that may search beside the walk now.
  unsigned Workers() const { return workers_; }
  // Whether the searches seen last waited on their disk or network.
  bool SearchesWait() const { return waiting_; }

 private:
  void Decide();

  const unsigned most_workers_;
  const unsigned processors_;
  const bool from_start_;
  // Of the last kSearchesToJudge searches, whether each waited and whether it was big or long
  // (worth a worker), and how many of them did and were: the median of eight is beyond a bound when at
  // least four are.
  std::array<bool, kSearchesToJudge> waited_{};
  std::array<bool, kSearchesToJudge> big_{};
  std::size_t waited_count_ = 0;
  std::size_t big_count_ = 0;
  std::size_t counted_ = 0;
  bool waiting_ = false;
  unsigned workers_ = 0;
};

}  // namespace ledgerly
