/*
 * Pins the text form of a calendar day in both directions: month and day take two digits while the
 * year is written as it is.
 */
#include "models/day_key.h"

#include <gtest/gtest.h>

namespace {

TEST(DayKey, YearUnpaddedMonthAndDayPadded)
{
    EXPECT_EQ(dayKey(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
    EXPECT_EQ(dayKey(QDate(2025, 12, 31)), QStringLiteral("2025-12-31"));
    EXPECT_EQ(dayKey(QDate(987, 3, 5)), QStringLiteral("987-03-05"));
}

TEST(DayKey, ParsesOnlyKeysOfItsOwnShape)
{
    // A key must match the written form exactly, so an unpadded month or a trailing time is
    // refused, as is a well-formed date that does not exist, such as 30 February.
    EXPECT_EQ(parseDayKey(QStringLiteral("2025-03-07")), QDate(2025, 3, 7));
    EXPECT_EQ(parseDayKey(QStringLiteral("987-03-05")), QDate(987, 3, 5));
    for (const char *bad : {"2025-3-07", "2025-02-30", "2025-03-07T10:00", "", "yesterday", "2025-13-01"})
        EXPECT_EQ(parseDayKey(QString::fromLatin1(bad)), std::nullopt) << bad;
}

} // namespace
