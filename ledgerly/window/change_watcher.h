// The change watcher: on every timer tick it lists the directory list's path when that
// differs from the path last listed and more than kHoldOffMs have passed since the
// watcher last started a listing. The window supplies the path, the two members it keeps
// (sLastPath, lLastScanTick) and the listing itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tick_source.h"

namespace ledgerly {

inline constexpr std::uint32_t kHoldOffMs = 1000;

// Elapsed time from `earlier` to `now`, right across the 32-bit wrap.
inline std::uint32_t TicksSince(std::uint32_t earlier, std::uint32_t now) { return now - earlier; }

struct WatchedState {
  std::string& sLastPath;
  std::uint32_t& lLastScanTick;
};

// One timer tick. `current_path` reads the directory list's path; `refresh` lists
// sLastPath. Returns true when a listing was started. Paths compare byte for byte, so a
// change of letter case counts as a change.
bool RunWatcherTick(TickSource& ticks, const std::function<std::string()>& current_path,
                    WatchedState state, const std::function<void()>& refresh);

}  // namespace ledgerly
