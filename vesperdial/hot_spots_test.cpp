#include "hot_spots.h"

#include <gtest/gtest.h>

namespace vesperdial {
namespace {

TEST(HitTestHotSpot, FollowsTheRectanglesWithRightAndBottomOutside) {
  const struct {
    int x, y, spot;
  } cases[] = {
      // Close box: x 167..173, y 49..55; column 174 and row 56 are drawn but drag instead.
      {167, 49, SpotClose},
      {173, 55, SpotClose},
      {170, 52, SpotClose},
      {174, 52, SpotNone},
      {170, 56, SpotNone},
      {166, 52, SpotNone},
      {170, 48, SpotNone},
      // Credit line: x 5..107, y 47..55.
      {5, 47, SpotLink},
      {107, 55, SpotLink},
      {50, 50, SpotLink},
      {4, 50, SpotNone},
      {108, 50, SpotNone},
      {50, 46, SpotNone},
      {50, 56, SpotNone},
      // Elsewhere, the edge around the face and points left of or above it.
      {0, 0, SpotNone},
      {-1, 50, SpotNone},
      {50, -2, SpotNone},
      {-200, -100, SpotNone},
      {177, 59, SpotNone},
  };
  for (const auto& c : cases) EXPECT_EQ(HitTestHotSpot(c.x, c.y), c.spot) << c.x << "," << c.y;
}

}  // namespace
}  // namespace vesperdial
