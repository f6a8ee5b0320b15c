#include "change_watcher.h"

namespace ledgerly {

std::optional<WatchedState> WatcherTick(TickSource& ticks,
                                        const std::function<std::string()>& current_path,
                                        const WatchedState& state) {
  if (TicksSince(state.lLastScanTick, ticks.Now()) <= kHoldOffMs) return std::nullopt;
  if (current_path() == state.sLastPath) return std::nullopt;
  // Path and tick are read afresh for the record, in this order, before the listing.
  WatchedState next;
  next.sLastPath = current_path();
  next.lLastScanTick = ticks.Now();
  return next;
}

WatchedState OptionToggle(TickSource& ticks, const std::function<std::string()>& current_path,
                          const WatchedState& state) {
  if (!state.sLastPath.empty()) return state;
  WatchedState first;
  first.sLastPath = current_path();
  first.lLastScanTick = ticks.Now();
  return first;
}

}  // namespace ledgerly
