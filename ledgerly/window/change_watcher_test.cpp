#include "change_watcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "manual_ticks.h"

namespace ledgerly {
namespace {

using testing::ManualTicks;

// The watcher with the members the form keeps and a record of what it listed.
struct WatcherRig {
  explicit WatcherRig(std::uint32_t start) : ticks(start) {}

  bool Tick() {
    std::optional<WatchedState> next = WatcherTick(ticks, [this] { return dir_path; }, state);
    if (!next) return false;
    state = std::move(*next);
    listed.push_back(state.sLastPath);
    return true;
  }

  void Toggle() {
    state = OptionToggle(ticks, [this] { return dir_path; }, state);
    listed.push_back(state.sLastPath);
  }

  ManualTicks ticks;
  std::string dir_path = "/start";
  WatchedState state;
  std::vector<std::string> listed;
};

TEST(ChangeWatcher, FirstTickListsTheStartDirectory) {
  WatcherRig rig(5'000'000);
  EXPECT_TRUE(rig.Tick());
  EXPECT_EQ(rig.listed, std::vector<std::string>{"/start"});
  EXPECT_EQ(rig.state.lLastScanTick, 5'000'000u);
  // Nothing changed: later ticks list nothing.
  rig.ticks.Advance(5000);
  EXPECT_FALSE(rig.Tick());
  EXPECT_EQ(rig.listed.size(), 1u);
}

TEST(ChangeWatcher, ChangeWithinHoldOffWaitsForTheFirstTickPastIt) {
  WatcherRig rig(10'000);
  rig.Tick();
  rig.dir_path = "/next";
  for (int i = 0; i < 10; ++i) {  // 100 ms ticks up to exactly 1000 ms
    rig.ticks.Advance(100);
    EXPECT_FALSE(rig.Tick()) << "at " << (i + 1) * 100 << " ms";
  }
  rig.ticks.Advance(1);
  EXPECT_TRUE(rig.Tick());
  EXPECT_EQ(rig.listed, (std::vector<std::string>{"/start", "/next"}));
  EXPECT_EQ(rig.state.lLastScanTick, 11'001u);
}

TEST(ChangeWatcher, ExactlyTheHoldOffListsNothing) {
  WatcherRig rig(10'000);
  rig.Tick();
  rig.dir_path = "/next";
  rig.ticks.Advance(1000);
  EXPECT_FALSE(rig.Tick());
  EXPECT_EQ(rig.state.sLastPath, "/start");
  EXPECT_EQ(rig.state.lLastScanTick, 10'000u);
}

TEST(ChangeWatcher, HoldOffMeasuresRealTimeAcrossTheWrap) {
  WatcherRig rig(0xFFFF'FF00u);  // 256 ms before the counter wraps
  rig.Tick();
  rig.dir_path = "/next";
  rig.ticks.Advance(500);  // now 244 after the wrap: 500 ms elapsed, not minus four billion
  EXPECT_FALSE(rig.Tick());
  rig.ticks.Advance(501);
  EXPECT_TRUE(rig.Tick());
  EXPECT_EQ(rig.state.lLastScanTick, 745u);
  EXPECT_EQ(TicksSince(0xFFFF'FFFFu, 0u), 1u);
}

TEST(ChangeWatcher, PathsCompareExactly) {
  WatcherRig rig(10'000);
  rig.Tick();
  rig.dir_path = "/Start";  // letter case alone is a change
  rig.ticks.Advance(1001);
  EXPECT_TRUE(rig.Tick());
  rig.dir_path = "/Start/";  // so is a trailing separator
  rig.ticks.Advance(1001);
  EXPECT_TRUE(rig.Tick());
  EXPECT_EQ(rig.listed, (std::vector<std::string>{"/start", "/Start", "/Start/"}));
}

TEST(ChangeWatcher, MovingAwayAndBackWithinHoldOffListsNothing) {
  WatcherRig rig(10'000);
  rig.Tick();
  rig.dir_path = "/elsewhere";
  rig.ticks.Advance(300);
  rig.Tick();
  rig.dir_path = "/start";
  rig.ticks.Advance(800);
  EXPECT_FALSE(rig.Tick());
  EXPECT_EQ(rig.listed.size(), 1u);
}

TEST(OptionToggle, RelistsTheLastPathAndLeavesTheWatcherAlone) {
  WatcherRig rig(10'000);
  rig.Tick();
  rig.dir_path = "/next";  // moved within the hold-off: the toggle lists what was listed
  rig.ticks.Advance(300);
  rig.Toggle();
  EXPECT_EQ(rig.listed, (std::vector<std::string>{"/start", "/start"}));
  EXPECT_EQ(rig.state.sLastPath, "/start");
  EXPECT_EQ(rig.state.lLastScanTick, 10'000u);
  // The watcher still takes up the move once its hold-off is over.
  rig.ticks.Advance(701);
  EXPECT_TRUE(rig.Tick());
  EXPECT_EQ(rig.listed.back(), "/next");
}

TEST(OptionToggle, BeforeTheFirstTickListsTheFolderShownAndRecordsIt) {
  WatcherRig rig(10'000);
  rig.Toggle();
  EXPECT_EQ(rig.listed, std::vector<std::string>{"/start"});
  EXPECT_EQ(rig.state.sLastPath, "/start");
  EXPECT_EQ(rig.state.lLastScanTick, 10'000u);
  // The watcher's next tick sees nothing new: the folder is not listed twice.
  rig.ticks.Advance(2000);
  EXPECT_FALSE(rig.Tick());
  EXPECT_EQ(rig.listed.size(), 1u);
}

}  // namespace
}  // namespace ledgerly
