/*
 * Checks that desktopDayKey() pads its parts with zeros: the year 987 becomes 0987.
 */
#include "platform/desktop/desktop_day_key.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopDayKey, YearPaddedToFourDigits)
{
    EXPECT_EQ(desktopDayKey(QDate(987, 3, 5)), QStringLiteral("0987-03-05"));
    EXPECT_EQ(desktopDayKey(QDate(2025, 11, 30)), QStringLiteral("2025-11-30"));
}

} // namespace
