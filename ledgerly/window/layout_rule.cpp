#include "layout_rule.h"

#include <cmath>

namespace ledgerly {

void LayOutControls(const ClientArea& client, const MainControls& c) {
  if (client.minimized) return;
  const double h = client.height;
  const double w = client.width;
  const double f = client.pixel_factor;

  // The arithmetic is done in double and each result handed over as float, the unit the
  // controls keep; every operand is read back from the control so refused steps show.
  c.drive.SetTop(0);
  c.drive.SetWidth(c.dir.Width());
  c.drive.SetLeft(0);

  c.dir.SetTop(c.drive.Height());
  c.dir.SetHeight(static_cast<float>(((h - c.drive.Height()) - f * 5) - 255));
  c.dir.SetLeft(0);

  // The label hangs from the directory list's height, not its bottom edge: it overlaps
  // the list by one pixel, as the window has always looked.
  c.info.SetTop(static_cast<float>(f * 20 + c.dir.Height()));
  c.info.SetWidth(c.dir.Width());
  c.info.SetLeft(0);
  c.info.SetHeight(static_cast<float>(h - c.info.Top()));

  c.text.SetTop(0);
  c.text.SetLeft(c.drive.Width());
  c.text.SetHeight(static_cast<float>(h));
  c.text.SetWidth(static_cast<float>(w - c.dir.Width()));
}

int InfoLabelPixels(int drive_pixels, float pixel_factor) {
  return drive_pixels + static_cast<int>(std::lround(255 / pixel_factor)) - 15;
}

}  // namespace ledgerly
