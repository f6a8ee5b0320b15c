// The ways a walk may search, for tests that must hold for each: every directory on the walk's
// own thread; as the searches' costs decide, on two processors; one worker beside it from the
// start, the walk searching too while it waits; and many workers at once, as once searches are
// seen to wait.
#pragma once

#include <ostream>
#include <string>

#include "listing_options.h"

namespace ledgerly::testing {

struct ReadAheadCase {
  const char* name;
  unsigned threads;
  bool from_start;
  unsigned processors;

  void ApplyTo(ListingOptions& options) const {
    options.read_ahead_threads = threads;
    options.read_ahead_from_start = from_start;
    options.processors = processors;
  }
  // Whether the searches keep the walk's own order.
  bool Sequential() const { return threads == 0; }
};

inline constexpr ReadAheadCase kSequential{"Sequential", 0, false, 1};
inline constexpr ReadAheadCase kByPolicy{"ByPolicy", kReadAheadThreads, false, 2};
inline constexpr ReadAheadCase kOneWaitingWorker{"OneWaitingWorker", 1, true, 1};
inline constexpr ReadAheadCase kManyWaitingWorkers{"ManyWaitingWorkers", 4, true, 2};
inline constexpr ReadAheadCase kReadAheadCases[] = {kSequential, kByPolicy, kOneWaitingWorker,
                                                    kManyWaitingWorkers};

inline void PrintTo(const ReadAheadCase& read_ahead, std::ostream* out) { *out << read_ahead.name; }

// Names a parameterized test by its case.
struct ReadAheadCaseName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace ledgerly::testing
