#include "layout_rule.h"

#include <gtest/gtest.h>

#include <cmath>

#include "form_design.h"

namespace ledgerly {
namespace {

// A control as the window system keeps it: refuses negative sizes, records nothing else.
class FakeControl : public ControlGeometry {
 public:
  FakeControl(float left, float top, float width, float height)
      : left_(left), top_(top), width_(width), height_(height) {}

  float Left() const override { return left_; }
  float Top() const override { return top_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void SetLeft(float twips) override { left_ = twips; }
  void SetTop(float twips) override { top_ = twips; }
  void SetWidth(float twips) override {
    if (twips >= 0) width_ = twips;
  }
  void SetHeight(float twips) override {
    if (twips >= 0) height_ = twips;
  }

 private:
  float left_, top_, width_, height_;
};

void ExpectRect(const FakeControl& c, DesignRect r, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_FLOAT_EQ(c.Left(), r.left);
  EXPECT_FLOAT_EQ(c.Top(), r.top);
  EXPECT_FLOAT_EQ(c.Width(), r.width);
  EXPECT_FLOAT_EQ(c.Height(), r.height);
}

FakeControl AtDesign(DesignRect r) { return FakeControl(r.left, r.top, r.width, r.height); }

// The controls at their design positions, the drive list 315 high.
struct DesignForm {
  FakeControl text = AtDesign(kTextDesign);
  FakeControl dir = AtDesign(kDirDesign);
  FakeControl drive = AtDesign(kDriveDesign);
  FakeControl info = AtDesign(kInfoDesign);
  MainControls controls() { return {drive, dir, info, text}; }
};

TEST(LayoutRule, DesignClientAreaGivesTheWorkedExample) {
  DesignForm form;
  LayOutControls({kClientWidth, kClientHeight, 15, false}, form.controls());
  ExpectRect(form.drive, {0, 0, 2265, 315}, "drive");
  ExpectRect(form.dir, {0, 315, 2265, 2655}, "dir");
  ExpectRect(form.info, {0, 2955, 2265, 345}, "info");
  ExpectRect(form.text, {2265, 0, 2820, 3300}, "text");
}

TEST(LayoutRule, MinimizedWindowLeavesEverythingAlone) {
  DesignForm form;
  LayOutControls({5085, 3300, 15, true}, form.controls());
  ExpectRect(form.drive, {60, 30, 2235, 315}, "drive");
  ExpectRect(form.dir, {90, 540, 2265, 2115}, "dir");
  ExpectRect(form.info, {90, 2730, 795, 255}, "info");
  ExpectRect(form.text, {2430, 90, 2685, 3045}, "text");
}

TEST(LayoutRule, NarrowClientKeepsTheTextBoxWidth) {
  DesignForm form;
  LayOutControls({5085, 3300, 15, false}, form.controls());
  LayOutControls({1500, 3000, 15, false}, form.controls());
  // 1500 - 2265 is negative: the width from the first layout stays, the rest follows.
  ExpectRect(form.text, {2265, 0, 2820, 3000}, "text");
  ExpectRect(form.dir, {0, 315, 2265, 2355}, "dir");
}

TEST(LayoutRule, LowClientKeepsTheDirectoryListHeight) {
  DesignForm form;
  LayOutControls({5085, 3300, 15, false}, form.controls());
  // 600 - 315 - 75 - 255 = -45: refused, so the list keeps 2655 and the label is placed
  // from that old height; the label's own height 600 - 2955 is refused as well.
  LayOutControls({5085, 600, 15, false}, form.controls());
  ExpectRect(form.dir, {0, 315, 2265, 2655}, "dir");
  ExpectRect(form.info, {0, 2955, 2265, 345}, "info");
  ExpectRect(form.text, {2265, 0, 2820, 600}, "text");
}

TEST(LayoutRule, PixelFactorScalesTheGaps) {
  DesignForm form;
  // At 192 dpi a pixel is 7.5 twips: the list is 5 pixels and 255 twips above the bottom.
  LayOutControls({5085, 3300, 7.5f, false}, form.controls());
  EXPECT_FLOAT_EQ(form.dir.Height(), 3300 - 315 - 37.5f - 255);
  EXPECT_FLOAT_EQ(form.info.Top(), 150 + form.dir.Height());
}

// The front ends size the label's font from InfoLabelPixels: it has to be the height the
// layout gives the label, at each screen scale and drive list height (whole pixels each).
TEST(LayoutRule, InfoLabelPixelsIsTheLabelHeightTheLayoutGives) {
  for (float pixel_factor : {15.0f, 12.0f, 10.0f, 7.5f}) {
    for (int drive_pixels : {21, 22, 30, 42, 45}) {
      SCOPED_TRACE(testing::Message()
                   << pixel_factor << " twips a pixel, drive list " << drive_pixels << " pixels");
      DesignForm form;
      form.drive.SetHeight(static_cast<float>(drive_pixels) * pixel_factor);
      LayOutControls({kClientWidth, kClientHeight, pixel_factor, false}, form.controls());
      EXPECT_EQ(InfoLabelPixels(drive_pixels, pixel_factor),
                std::lround(form.info.Height() / pixel_factor));
    }
  }
}

}  // namespace
}  // namespace ledgerly
