/*
 * Pins window placement to worked numbers at scales 1.0 and 1.5.
 */
#include "host_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(HostGeometry, MainWindowIsCentredAndBounded)
{
    // Centring gives (1920 - 1280) / 2 = 320 and (1040 - 860) / 2 = 90.
    EXPECT_EQ(hostGeometry::mainPlacement({0, 0, 1920, 1040}, 1.0), (ScreenRect{320, 90, 1280, 860}));
    EXPECT_EQ(hostGeometry::mainPlacement({0, 0, 1920, 1040}, 1.5), (ScreenRect{24, 24, 1232, 645}));
}

TEST(HostGeometry, MiniWindowSitsInTheCorner)
{
    const int margin = hostGeometry::miniModeMargin(1.0);
    EXPECT_EQ(hostGeometry::miniModeRect(1920 - margin, 1040 - margin, 380, 88, 1.0), (ScreenRect{1524, 936, 380, 88}));
    EXPECT_EQ(hostGeometry::miniModeMargin(1.5), 24);
    // The size grows with the scale, 380 * 1.5 = 570, and the corner stays fixed: 1896 - 570 =
    // 1326.
    EXPECT_EQ(hostGeometry::miniModeRect(1896, 1016, 380, 88, 1.5), (ScreenRect{1326, 884, 570, 132}));
    // A second call keeps the current bottom-right corner.
    EXPECT_EQ(hostGeometry::miniModeRect(1904, 1024, 124, 44, 1.0), (ScreenRect{1780, 980, 124, 44}));
}

} // namespace
