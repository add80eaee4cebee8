#pragma once

#include "platform/screen_rect.h"

// Where the main window and the mini window go. scale is the monitor's DPI divided by 96.
namespace hostGeometry {

// The main window in logical pixels: centred, 48 smaller than the work area each way, at most
// 1280 by 860. The work area is in physical pixels.
ScreenRect mainPlacement(const ScreenRect &workArea, double scale);
// The mini window in physical pixels, its bottom-right corner at the anchor.
ScreenRect miniModeRect(int anchorRight, int anchorBottom, double width, double height, double scale);
// The mini window's first anchor: the work area's bottom-right corner, 16 logical pixels in.
int miniModeMargin(double scale);

} // namespace hostGeometry
