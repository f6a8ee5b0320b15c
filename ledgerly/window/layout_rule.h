// The layout of the main window: places the drive list, the directory list, the status
// label and the text box whenever the client area changes size. All values are twips.
//
// Each assignment stands alone: a control refuses a negative width or height and keeps
// its old value, and the following steps read back what the controls then hold.
#pragma once

namespace ledgerly {

// One control's rectangle in twips, as the window system holds it.
class ControlGeometry {
 public:
  virtual ~ControlGeometry() = default;

  virtual float Left() const = 0;
  virtual float Top() const = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;

  virtual void SetLeft(float twips) = 0;
  virtual void SetTop(float twips) = 0;
  // A negative size is refused and leaves the control as it was.
  virtual void SetWidth(float twips) = 0;
  virtual void SetHeight(float twips) = 0;
};

// The client area below the menu bar.
struct ClientArea {
  float width = 0;          // twips
  float height = 0;         // twips
  float pixel_factor = 15;  // twips per pixel
  bool minimized = false;
};

struct MainControls {
  ControlGeometry& drive;  // driveMain
  ControlGeometry& dir;    // dirMain
  ControlGeometry& info;   // lblInfo
  ControlGeometry& text;   // txtMain
};

// Lays the controls out for `client`; does nothing while the window is minimized.
// The width of the directory list and the height of the drive list are never set.
void LayOutControls(const ClientArea& client, const MainControls& controls);

// The label's height in pixels that LayOutControls gives it below a drive list `drive_pixels`
// high: 255 twips more, less 15 pixels. The front ends fit the label's font to it.
int InfoLabelPixels(int drive_pixels, float pixel_factor);

}  // namespace ledgerly
