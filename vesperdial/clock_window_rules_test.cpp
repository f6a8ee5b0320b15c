#include "clock_window_rules.h"

#include <gtest/gtest.h>

#include "hot_spots.h"

namespace vesperdial {
namespace {

TEST(FaceScale, NearestWholeFactorAndNeverBelowOne) {
  // Windows hands in dots per inch / 96.
  const struct {
    int dpi;
    int scale;
  } cases[] = {{0, 1},   {72, 1},  {96, 1},  {120, 1}, {143, 1},
               {144, 2}, {192, 2}, {240, 3}, {288, 3}, {384, 4}};
  for (const auto& c : cases) EXPECT_EQ(FaceScale(c.dpi / 96.0), c.scale) << c.dpi;
  // Qt hands in the device pixel ratio itself.
  const struct {
    double ratio;
    int scale;
  } ratios[] = {{1.0, 1}, {1.25, 1}, {1.5, 2}, {1.75, 2}, {2.0, 2}, {2.5, 3}, {0.5, 1}};
  for (const auto& r : ratios) EXPECT_EQ(FaceScale(r.ratio), r.scale) << r.ratio;
}

TEST(FacePixelAt, RoundsDownOnBothSidesOfTheOrigin) {
  const struct {
    int client;
    int scale;
    int face;
  } cases[] = {{0, 1, 0}, {177, 1, 177}, {-1, 1, -1}, {0, 2, 0},   {1, 2, 0},
               {2, 2, 1}, {-1, 2, -1},   {-2, 2, -1}, {-3, 2, -2}, {347, 2, 173}};
  for (const auto& c : cases) EXPECT_EQ(FacePixelAt(c.client, 0, c.scale), c.face) << c.client;
}

TEST(FacePixelAt, SkipsAnEdgeOfItsOwnAtFractionalRatios) {
  // A window with a 2-pixel edge of its own: device pixels 0 and 1 are edge, 2 is face pixel 0.
  EXPECT_EQ(FacePixelAt(0.0, 2, 1), -2);
  EXPECT_EQ(FacePixelAt(2.0, 2, 1), 0);
  EXPECT_EQ(FacePixelAt(181.5, 2, 1), 179);
  // At ratio 1.5 (factor 2) logical pixel 3.5 is device pixel 5.25: face pixel 0 ends at 5.999.
  EXPECT_EQ(FacePixelAt(3.5 * 1.5, 2, 2), 0);
  EXPECT_EQ(FacePixelAt(4.0 * 1.5, 2, 2), 1);
  EXPECT_EQ(FacePixelAt(1.0 * 1.5, 2, 2), -2);
}

TEST(FacePixelAt, HotSpotsKeepTheirFacePixelsAtScaleTwo) {
  const auto spot = [](int x, int y) {
    return HitTestHotSpot(FacePixelAt(x, 0, 2), FacePixelAt(y, 0, 2));
  };
  // The close box's last column 173 covers client pixels 346 and 347; 348 is column 174.
  EXPECT_EQ(spot(346, 104), SpotClose);
  EXPECT_EQ(spot(347, 111), SpotClose);
  EXPECT_EQ(spot(348, 104), SpotNone);
  EXPECT_EQ(spot(10, 94), SpotLink);
  EXPECT_EQ(spot(9, 94), SpotNone);
}

TEST(ScaleFor96Dpi, KeepsThePlaceAt96AndScalesItElsewhere) {
  EXPECT_EQ(ScaleFor96Dpi(200, 96), 200);
  EXPECT_EQ(ScaleFor96Dpi(200, 192), 400);
  EXPECT_EQ(ScaleFor96Dpi(100, 144), 150);
  EXPECT_EQ(ScaleFor96Dpi(-200, 144), -300);
}

}  // namespace
}  // namespace vesperdial
