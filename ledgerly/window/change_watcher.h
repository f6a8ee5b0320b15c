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
// tmrMain fires this often; each tick runs the watcher.
inline constexpr int kTimerPeriodMs = 100;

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

// An option item's Click, its check mark already flipped: lists sLastPath again at once,
// touching neither member. Before the watcher's first listing sLastPath is still empty and
// would name the top of the current drive; the directory list's path is taken then, and
// recorded with the tick as the watcher records it, so the listing is of the folder shown.
void RunOptionToggle(TickSource& ticks, const std::function<std::string()>& current_path,
                     WatchedState state, const std::function<void()>& refresh);

}  // namespace ledgerly
