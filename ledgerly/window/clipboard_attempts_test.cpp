/*
 * Checks TryClipboard against a pretend clipboard that refuses a set number of attempts. The
 * pauses are only recorded, so nothing sleeps. The tests cover the first-attempt, later-attempt
 * and never-free cases.
 */
#include "clipboard_attempts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace ledgerly {
namespace {

using std::chrono::milliseconds;

// A clipboard that is let go after `busy_attempts` refusals; the pauses asked for are kept.
struct BusyClipboard {
  // The number of refusals before an attempt succeeds.
  int busy_attempts;
  int attempts = 0;
  std::vector<milliseconds> pauses;

  bool Run() {
    // Success comes once the count passes `busy_attempts`. With 2, attempts 1 and 2 fail and the
    // third succeeds after two pauses.
    return TryClipboard([this] { return ++attempts > busy_attempts; },
                        [this](milliseconds wait) { pauses.push_back(wait); });
  }
  // With all four pauses asked for, this is 10 + 30 + 60 + 150 = 250 ms.
  milliseconds Waited() const {
    milliseconds total{0};
    for (const milliseconds wait : pauses) total += wait;
    return total;
  }
};

TEST(ClipboardAttemptsTest, AFreeClipboardIsTakenAtOnceWithoutAPause) {
  BusyClipboard clipboard{0};
  EXPECT_TRUE(clipboard.Run());
  EXPECT_EQ(clipboard.attempts, 1);
  EXPECT_TRUE(clipboard.pauses.empty());
}

TEST(ClipboardAttemptsTest, AClipboardLetGoWithinTheAttemptsIsTaken) {
  // Four is the most refusals that still succeed, on the fifth and last attempt.
  for (int busy : {1, 2, 4}) {
    SCOPED_TRACE(busy);
    BusyClipboard clipboard{busy};
    EXPECT_TRUE(clipboard.Run());
    EXPECT_EQ(clipboard.attempts, busy + 1);
    EXPECT_EQ(clipboard.pauses.size(), static_cast<std::size_t>(busy));
  }
}

// The bounds accept any schedule of 3 to 6 attempts waiting 200 to 300 ms. kClipboardPauses gives
// 5 attempts and 250 ms.
TEST(ClipboardAttemptsTest, AClipboardThatStaysBusyFailsAfterAFewAttemptsWithinAQuarterSecond) {
  BusyClipboard clipboard{1000};
  EXPECT_FALSE(clipboard.Run());
  EXPECT_GE(clipboard.attempts, 3);
  EXPECT_LE(clipboard.attempts, 6);
  EXPECT_EQ(clipboard.pauses.size(), static_cast<std::size_t>(clipboard.attempts - 1));
  EXPECT_GE(clipboard.Waited(), milliseconds(200));
  EXPECT_LE(clipboard.Waited(), milliseconds(300));
}

}  // namespace
}  // namespace ledgerly
