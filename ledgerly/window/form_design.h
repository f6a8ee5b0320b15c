// The main form as designed, in twips: each control's place before the first layout moves it,
// and the size of the client area the window opens with. Both front ends start from these.
#pragma once

namespace ledgerly {

// left, top, width, height
struct DesignRect {
  float left, top, width, height;
};

inline constexpr DesignRect kTextDesign{2430, 90, 2685, 3045};
inline constexpr DesignRect kDirDesign{90, 540, 2265, 2115};
inline constexpr DesignRect kDriveDesign{60, 30, 2235, 315};
inline constexpr DesignRect kInfoDesign{90, 2730, 795, 255};
inline constexpr float kClientWidth = 5085;
inline constexpr float kClientHeight = 3300;

}  // namespace ledgerly
