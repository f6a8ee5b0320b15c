// A tick source that stands still until a test moves it on, so hold-offs and the 32-bit wrap
// can be stepped through without waiting.
#pragma once

#include <cstdint>

#include "tick_source.h"

namespace ledgerly::testing {

class ManualTicks : public TickSource {
 public:
  explicit ManualTicks(std::uint32_t start = 5'000'000) : now_(start) {}
  std::uint32_t Now() override { return now_; }
  void Advance(std::uint32_t ms) { now_ += ms; }
  void Set(std::uint32_t now) { now_ = now; }

 private:
  std::uint32_t now_;
};

}  // namespace ledgerly::testing
