// The millisecond tick count the change watcher measures its hold-off with: a monotonic
// clock counted from system start, cut to 32 bits, so it wraps after about 49.7 days.
// Tests inject their own source to step over the wrap.
#pragma once

#include <cstdint>

namespace ledgerly {

class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual std::uint32_t Now() = 0;
};

// Milliseconds since boot, modulo 2^32: the monotonic clock on Linux, GetTickCount on Windows.
class SystemTickSource : public TickSource {
 public:
  std::uint32_t Now() override;
};

}  // namespace ledgerly
