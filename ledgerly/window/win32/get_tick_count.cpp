#include <windows.h>

#include "tick_source.h"

namespace ledgerly {

// GetTickCount is already the 32-bit count from system start that wraps after 49.7 days.
std::uint32_t SystemTickSource::Now() { return GetTickCount(); }

}  // namespace ledgerly
