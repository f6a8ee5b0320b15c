/*
 * Table tests for the scale arithmetic, plus the edges of the hot spots at factor two.
 */
#include "face_scale.h"

#include <gtest/gtest.h>

#include "hot_spots.h"

namespace vesperdial {
namespace {

TEST(FaceScaleForDpi, NearestWholeFactorAndNeverBelowOne) {
  const struct {
    int dpi;
    int scale;
  } cases[] = {{0, 1}, {72, 1}, {96, 1}, {120, 1}, {143, 1}, {144, 2}, {192, 2}, {240, 3}, {288, 3},
               {384, 4}};
  for (const auto& c : cases) EXPECT_EQ(FaceScaleForDpi(c.dpi), c.scale) << c.dpi;
}

TEST(ToFacePixel, RoundsDownOnBothSidesOfTheOrigin) {
  const struct {
    int client;
    int scale;
    int face;
  } cases[] = {{0, 1, 0}, {177, 1, 177}, {-1, 1, -1}, {0, 2, 0},   {1, 2, 0},
               {2, 2, 1}, {-1, 2, -1},   {-2, 2, -1}, {-3, 2, -2}, {347, 2, 173}};
  for (const auto& c : cases) EXPECT_EQ(ToFacePixel(c.client, c.scale), c.face) << c.client;
}

TEST(ToFacePixel, HotSpotsKeepTheirFacePixelsAtScaleTwo) {
  // The close box's last column 173 covers client pixels 346 and 347; 348 is column 174.
  EXPECT_EQ(HitTestHotSpot(ToFacePixel(346, 2), ToFacePixel(104, 2)), SpotClose);
  EXPECT_EQ(HitTestHotSpot(ToFacePixel(347, 2), ToFacePixel(111, 2)), SpotClose);
  EXPECT_EQ(HitTestHotSpot(ToFacePixel(348, 2), ToFacePixel(104, 2)), SpotNone);
  EXPECT_EQ(HitTestHotSpot(ToFacePixel(10, 2), ToFacePixel(94, 2)), SpotLink);
  // Client column 9 maps to face column 4, outside the link spot, while column 10 maps to 5,
  // inside it.
  EXPECT_EQ(HitTestHotSpot(ToFacePixel(9, 2), ToFacePixel(94, 2)), SpotNone);
}

TEST(ScaleFor96Dpi, KeepsThePlaceAt96AndScalesItElsewhere) {
  EXPECT_EQ(ScaleFor96Dpi(200, 96), 200);
  EXPECT_EQ(ScaleFor96Dpi(200, 192), 400);
  EXPECT_EQ(ScaleFor96Dpi(100, 144), 150);
  // Negative places round symmetrically: -200 x 144 = -28800, and dividing by 96 gives -300.
  EXPECT_EQ(ScaleFor96Dpi(-200, 144), -300);
}

}  // namespace
}  // namespace vesperdial
