#include "tick_source.h"

#include <chrono>

namespace ledgerly {

std::uint32_t SystemTickSource::Now() {
  // steady_clock counts from boot on Linux, so the first watcher tick after start-up is
  // already more than a second past a stored tick of 0.
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

}  // namespace ledgerly
