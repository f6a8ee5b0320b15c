// Where the read-ahead reads the time a search takes: the steady clock, or in tests a clock
// they move themselves, so that "this search waited" needs no sleep.
#pragma once

#include <chrono>

namespace ledgerly {

class SearchClock {
 public:
  virtual ~SearchClock() = default;
  virtual std::chrono::nanoseconds Now() const = 0;
};

inline const SearchClock& SteadySearchClock() {
  struct Steady final : SearchClock {
    std::chrono::nanoseconds Now() const override {
      return std::chrono::steady_clock::now().time_since_epoch();
    }
  };
  static const Steady clock;
  return clock;
}

}  // namespace ledgerly
