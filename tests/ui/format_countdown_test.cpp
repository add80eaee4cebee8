/*
 * Pins the countdown text: hours appear from 3600 seconds, unpadded, and run past a day, so 90061
 * gives 25:01:01.
 */
#include "models/format_countdown.h"

#include <gtest/gtest.h>

TEST(FormatCountdown, Table)
{
    const std::pair<qint64, const char *> cases[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3599, "59:59"},
        {3600, "1:00:00"}, {36000, "10:00:00"}, {86400, "24:00:00"}, {90061, "25:01:01"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(formatCountdown(seconds), QLatin1String(text)) << seconds;
}
