// The change watcher: on every timer tick it lists the directory list's path when that
// differs from the path last listed and more than kHoldOffMs have passed since the
// watcher last started a listing. It is given the tick source, the directory list's path and
// what it recorded last, and answers with the record of the listing to start, if any; the
// window keeps the record and starts the listing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tick_source.h"

namespace ledgerly {

inline constexpr std::uint32_t kHoldOffMs = 1000;
// tmrMain fires this often; each tick runs the watcher.
inline constexpr int kTimerPeriodMs = 100;

// Elapsed time from `earlier` to `now`, right across the 32-bit wrap.
inline std::uint32_t TicksSince(std::uint32_t earlier, std::uint32_t now) { return now - earlier; }

// What the watcher records of the listing it started last: the directory, as the file
// system's path, and the tick at which it started.
struct WatchedState {
  std::string sLastPath;
  std::uint32_t lLastScanTick = 0;
};

// One timer tick. `current_path` reads the directory list's path. Gives the record of the
// listing to start now (the window keeps it, then lists its sLastPath), or nothing. Paths
// compare byte for byte, so a change of letter case counts as a change.
std::optional<WatchedState> WatcherTick(TickSource& ticks,
                                        const std::function<std::string()>& current_path,
                                        const WatchedState& state);

// An option item's Click, its check mark already flipped: the record under which to list again
// at once, which is `state` itself. Before the watcher's first listing sLastPath is still empty
// and would name the top of the current drive; the directory list's path is taken then, with
// the tick, as the watcher records it, so the listing is of the folder shown.
WatchedState OptionToggle(TickSource& ticks, const std::function<std::string()>& current_path,
                          const WatchedState& state);

}  // namespace ledgerly
