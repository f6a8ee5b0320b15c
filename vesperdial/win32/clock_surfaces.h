// The renderer's three off-screen surfaces on Win32: the index buffer as an 8-bit bitmap section
// (filled by the shared RenderFrame), the mask picture from bitmap resource 800, and the
// composite in the display's format that the window is painted from.
#pragma once

#include <windows.h>

namespace vesperdial {

inline constexpr int kMaskPictureResource = 800;

extern HINSTANCE AppInstance;

// The drawing context the window is painted from, or null while the surfaces are missing.
HDC CompositeSurface();

// Derives the shadow tones of the index surface's colour table; before CreateSurfaces.
void BuildShadowPalette();

// Makes the three surfaces and renders a first frame. Answers false when one could not be
// made; the surfaces made so far stay for ReleaseSurfaces, and nothing draws into them.
bool CreateSurfaces(HWND window);

// One complete frame into the CompositeSurface (nothing when the surfaces are missing).
void RenderFrame();

// Each surface's old bitmap is selected back and its drawing context deleted before its bitmap:
// composite, mask, then index surface.
void ReleaseSurfaces();

}  // namespace vesperdial
