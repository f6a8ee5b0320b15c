#include "change_watcher.h"

namespace ledgerly {

bool RunWatcherTick(TickSource& ticks, const std::function<std::string()>& current_path,
                    WatchedState state, const std::function<void()>& refresh) {
  if (TicksSince(state.lLastScanTick, ticks.Now()) <= kHoldOffMs) return false;
  if (current_path() == state.sLastPath) return false;
  // Path and tick are read afresh for the record, in this order, before the listing.
  state.sLastPath = current_path();
  state.lLastScanTick = ticks.Now();
  refresh();
  return true;
}

void RunOptionToggle(TickSource& ticks, const std::function<std::string()>& current_path,
                     WatchedState state, const std::function<void()>& refresh) {
  if (state.sLastPath.empty()) {
    state.sLastPath = current_path();
    state.lLastScanTick = ticks.Now();
  }
  refresh();
}

}  // namespace ledgerly
