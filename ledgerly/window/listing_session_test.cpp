#include "listing_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "fake_file_system.h"
#include "fake_listing_window.h"
#include "listing_status_text.h"
#include "manual_ticks.h"
#include "search_gate.h"

namespace ledgerly {
namespace {

using namespace std::chrono_literals;

class ListingSessionTest : public ::testing::Test {
 protected:
  ListingSessionTest() {
    for (int d = 0; d < 5; ++d) {
      fs.AddFile("/r/D" + std::to_string(d) + "/f", 1);
      fs.AddFile("/s/E" + std::to_string(d), 2);
    }
    fs.AddFile("/r/x.txt", 10);
    fs.on_start_search = [this](const std::string& dir) { gate.BeforeSearch(dir); };
    ticks.Set(100'000);
  }
  ~ListingSessionTest() override {
    gate.Release();
    session.reset();
    // Threads let go of by a test end before its fixture does.
    for (int i = 0; i < 500 && ListingSession::LiveListingThreads() > 0; ++i) {
      std::this_thread::sleep_for(10ms);
    }
  }

  // Waits for a listing's thread to call the wake-up, then does what the window does.
  bool WaitAndTakeEnded() {
    std::unique_lock<std::mutex> lock(wake_mutex);
    if (!woken.wait_for(lock, 5s, [&] { return wakes > 0; })) return false;
    --wakes;
    lock.unlock();
    session->ListingEnded();
    return true;
  }
  // Takes every wake-up until no listing runs.
  bool ListUntilDone() {
    while (session->Running()) {
      if (!WaitAndTakeEnded()) return false;
    }
    return true;
  }

  ListingOptions Options() const { return options; }
  std::string Path() const { return path; }
  void TickOnce() {
    session->Tick([this] { return Path(); }, [this] { return Options(); });
  }

  // What the engine shows for `dir` when it runs to its end on this thread.
  std::u16string Synchronous(const std::string& dir) {
    FakeListingWindow other;
    Listing listing(fs, other);
    listing.RefreshListing(dir, options);
    return other.text();
  }

  FakeFileSystem fs;
  testing::SearchGate gate;
  FakeListingWindow window;
  testing::ManualTicks ticks;
  ListingOptions options = [] {
    ListingOptions o;
    o.sub_dirs = true;
    o.extensions = true;
    // The walk's own order, so that a gate holds it at a known place.
    o.read_ahead_threads = 0;
    return o;
  }();
  std::string path = "/r";
  std::mutex wake_mutex;
  std::condition_variable woken;
  int wakes = 0;
  std::unique_ptr<ListingSession> session = std::make_unique<ListingSession>(
      fs, [this] { return std::make_unique<testing::SearchHookFileSystem>(fs); }, window, ticks,
      [this] {
        {
          const std::lock_guard<std::mutex> lock(wake_mutex);
          ++wakes;
        }
        woken.notify_all();
      });
};

TEST_F(ListingSessionTest, ListingRunsBesideTheWindowAndEndsAsOnTheWindowsThread) {
  gate.HoldNext(0, "/r/D2/");
  TickOnce();
  ASSERT_TRUE(session->Running());
  ASSERT_TRUE(gate.WaitHolding());
  // Shown at once, before any line: the busy pointer, "Working..." painted, an empty box.
  EXPECT_TRUE(window.busy());
  EXPECT_EQ(window.captions_at_repaint(), std::vector<std::u16string>{kWorkingCaption});
  EXPECT_EQ(window.text(), u"");
  // Meanwhile the window may ask how far it has got, as often as it likes.
  EXPECT_EQ(session->ProgressText(), u"Listing\u2026 5 lines \u00B7 /r/D2");
  gate.Release();
  ASSERT_TRUE(ListUntilDone());
  EXPECT_FALSE(window.busy());
  EXPECT_EQ(window.text(), Synchronous("/r"));
  EXPECT_EQ(window.caption(), u"");
  EXPECT_EQ(InfoTooltip(window.status()), u"Batch 1 of 1 \u00B7 11 lines");
  EXPECT_EQ(session->ProgressText(), u"");
}

TEST_F(ListingSessionTest, StopKeepsWhatWasListedAsAListingOfItsOwn) {
  options.sorted = true;
  gate.HoldNext(0, "/r/D2/");
  TickOnce();
  ASSERT_TRUE(gate.WaitHolding());
  session->Stop();
  gate.Release();
  ASSERT_TRUE(ListUntilDone());
  EXPECT_FALSE(window.busy());
  // The root's file and D4, D3 (the walk takes the last met first), sorted.
  EXPECT_EQ(window.text(), u"D3/\r\nD3/f\r\nD4/\r\nD4/f\r\nx.txt\r\n");
  EXPECT_EQ(InfoTooltip(window.status()), u"Stopped \u00B7 5 lines (not complete)");
  // The next listing is whole again.
  ticks.Advance(2000);
  session->RefreshListing(options);
  ASSERT_TRUE(ListUntilDone());
  EXPECT_EQ(InfoTooltip(window.status()), u"Batch 1 of 1 \u00B7 11 lines");
}

TEST_F(ListingSessionTest, ToggleDuringAListingDropsItAndListsAgain) {
  gate.HoldNext(0, "/r/D2/");
  TickOnce();
  ASSERT_TRUE(gate.WaitHolding());
  options.extensions = false;
  session->ToggleOption([this] { return Path(); }, [this] { return Options(); });
  // The dropped listing is still held at the gate; the new one passes it once it opens, and
  // only its lines are shown, whatever order the two end in.
  gate.Release();
  ASSERT_TRUE(ListUntilDone());
  EXPECT_EQ(window.text(), Synchronous("/r"));
  EXPECT_EQ(window.text().find(u".txt"), std::u16string::npos);
  EXPECT_EQ(window.text_sets(), 3);  // emptied twice, then the one batch
}

TEST_F(ListingSessionTest, AnotherFolderStopsTheListingAndTheWatchersHoldOffStillHolds) {
  gate.HoldNext(0, "/r/D2/");
  TickOnce();
  ASSERT_TRUE(gate.WaitHolding());
  path = "/s";
  ticks.Advance(300);
  TickOnce();  // within the hold-off: the old listing is dropped, the new one waits
  EXPECT_FALSE(session->Running());
  EXPECT_TRUE(window.busy());
  EXPECT_EQ(window.caption(), kWorkingCaption);
  ticks.Advance(800);
  TickOnce();
  ASSERT_TRUE(session->Running());
  EXPECT_EQ(session->watched().sLastPath, "/s");
  gate.Release();
  ASSERT_TRUE(ListUntilDone());
  EXPECT_EQ(window.text(), Synchronous("/s"));

  // Away and back again during a listing: the folder is listed whole after the hold-off.
  ticks.Advance(2000);
  gate.HoldNext(0, "/r/D2/");
  path = "/r";
  TickOnce();
  ASSERT_TRUE(gate.WaitHolding());
  path = "/s";
  TickOnce();
  path = "/r";
  TickOnce();
  EXPECT_FALSE(session->Running());
  gate.Release();
  ticks.Advance(1001);
  TickOnce();
  ASSERT_TRUE(ListUntilDone());
  EXPECT_EQ(session->watched().sLastPath, "/r");
  EXPECT_EQ(window.text(), Synchronous("/r"));
  EXPECT_FALSE(window.busy());
}

TEST_F(ListingSessionTest, AFolderFromOutsideIsListedAtOnceDuringTheHoldOffAndRecorded) {
  gate.HoldNext(0, "/r/D2/");
  TickOnce();
  ASSERT_TRUE(gate.WaitHolding());
  path = "/s";
  ticks.Advance(300);
  session->ListOpenedFolder([this] { return Path(); }, [this] { return Options(); });
  ASSERT_TRUE(session->Running());
  EXPECT_EQ(session->watched().sLastPath, "/s");
  EXPECT_EQ(session->watched().lLastScanTick, 100'300u);
  gate.Release();
  ASSERT_TRUE(ListUntilDone());
  EXPECT_EQ(window.text(), Synchronous("/s"));
  // The watcher takes it as its own: its next ticks list nothing again.
  ticks.Advance(5000);
  TickOnce();
  EXPECT_FALSE(session->Running());
}

TEST_F(ListingSessionTest, EndingNeverWaitsForASearchThatDoesNotReturn) {
  gate.HoldNext(0, "/r/D2/");
  TickOnce();
  ASSERT_TRUE(gate.WaitHolding());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(session->EndListings(50ms));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_EQ(ListingSession::LiveListingThreads(), 1);
  session.reset();  // the thread let go of outlives the session and never wakes it
  gate.Release();
  for (int i = 0; i < 500 && ListingSession::LiveListingThreads() > 0; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(ListingSession::LiveListingThreads(), 0);
  EXPECT_EQ(wakes, 0);
}

}  // namespace
}  // namespace ledgerly
