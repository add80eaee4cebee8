/*
 * Works out window rectangles from plain numbers, without state or screen access; the main
 * placement divides by the scale, the mini functions multiply by it.
 */
#include "host_geometry.h"

#include <algorithm>

namespace hostGeometry {

ScreenRect mainPlacement(const ScreenRect &workArea, double scale)
{
    const int workWidth = static_cast<int>(workArea.width / scale);
    const int workHeight = static_cast<int>(workArea.height / scale);
    const int width = std::min(workWidth - 48, 1280);
    const int height = std::min(workHeight - 48, 860);
    // A 2880 by 1560 area at scale 1.5 is 1920 by 1040 logical, giving 1280 by 860 at 320, 90.
    return {static_cast<int>(workArea.x / scale) + (workWidth - width) / 2,
        static_cast<int>(workArea.y / scale) + (workHeight - height) / 2, width, height};
}

ScreenRect miniModeRect(int anchorRight, int anchorBottom, double width, double height, double scale)
{
    const int cx = static_cast<int>(width * scale + 0.5);
    const int cy = static_cast<int>(height * scale + 0.5);
    return {anchorRight - cx, anchorBottom - cy, cx, cy};
}

int miniModeMargin(double scale)
{
    return static_cast<int>(16 * scale);
}

} // namespace hostGeometry
