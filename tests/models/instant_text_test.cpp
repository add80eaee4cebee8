/*
 * Checks the conversion between moments and ISO text. Writing gives local time with milliseconds
 * and no offset; reading accepts several ISO forms and returns no value for the rest.
 */
#include "models/instant_text.h"

#include <gtest/gtest.h>

namespace {

TEST(InstantText, WritesLocalTimeWithMilliseconds)
{
    EXPECT_EQ(
        toInstantText(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 0, 40))), QStringLiteral("2025-03-07T09:05:00.040"));
    // The written text carries no zone, so a UTC moment has to be turned into local time first;
    // reading the text back as local then gives the same moment.
    const QDateTime utc(QDate(2025, 3, 7), QTime(9, 5), Qt::UTC);
    EXPECT_EQ(parseInstantText(toInstantText(utc)), utc.toLocalTime());
}

TEST(InstantText, ReadsIsoForms)
{
    const QDate date(2025, 3, 7);
    // Text without an offset is local time, and a bare date is midnight. An offset is subtracted
    // to reach UTC: 09:05 at +02:00 is 07:05, and at -0130 it is 10:35. Digits beyond milliseconds
    // are cut, so .123456 gives 123 ms, while .5 is a fraction and gives 500.
    const struct
    {
        const char *text;
        std::optional<QDateTime> read;
    } cases[] = {
        {"2025-03-07T09:05:00.000", QDateTime(date, QTime(9, 5))},
        {"2025-03-07T09:05:00.123456", QDateTime(date, QTime(9, 5, 0, 123))},
        {"2025-03-07T09:05:00.5", QDateTime(date, QTime(9, 5, 0, 500))},
        {"2025-03-07 09:05", QDateTime(date, QTime(9, 5))},
        {"2025-03-07", QDateTime(date, QTime(0, 0))},
        {"20250307T0905", QDateTime(date, QTime(9, 5))},
        {"2025-03-07T09:05:00Z", QDateTime(date, QTime(9, 5), Qt::UTC).toLocalTime()},
        {"2025-03-07T09:05:00.000+02:00", QDateTime(date, QTime(7, 5), Qt::UTC).toLocalTime()},
        {"2025-03-07T09:05:00-0130", QDateTime(date, QTime(10, 35), Qt::UTC).toLocalTime()},
        {"2025-13-07", std::nullopt},
        {"2025-02-30T10:00", std::nullopt},
        {"2025-03-07T25:00", std::nullopt},
        {"07/03/2025", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInstantText(QString::fromUtf8(c.text)), c.read);
    }
}

} // namespace
