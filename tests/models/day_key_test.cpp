#include "models/day_key.h"

#include <gtest/gtest.h>

namespace {

TEST(DayKey, YearUnpaddedMonthAndDayPadded)
{
    EXPECT_EQ(dayKey(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
    EXPECT_EQ(dayKey(QDate(2025, 12, 31)), QStringLiteral("2025-12-31"));
    EXPECT_EQ(dayKey(QDate(987, 3, 5)), QStringLiteral("987-03-05"));
}

} // namespace
