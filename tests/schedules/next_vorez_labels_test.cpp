/*
 * Pins the two ways of wording when a run comes. The day label counts calendar days in the local
 * zone, while the relative label counts elapsed time, so the same pair of instants can be a day
 * apart for one and 23 hours apart for the other. The tables pass both instants explicitly; the
 * last test leaves "now" out, and the fixture's clock supplies it. The cases around the two clock
 * changes depend on the zone that the fixture sets.
 */
#include "models/next_vorez_labels.h"
#include "schedule_test_fixture.h"

using namespace Qt::StringLiterals;

class NextVorezLabelsTest : public ScheduleTest
{
protected:
    // One table row for either label function; "what" is printed when the row fails.
    struct Case
    {
        const char *what;
        QDateTime time;
        QDateTime now;
        QString expected;
    };
};

// The zone is Europe/Berlin: 2025-03-30 has 23 hours and 2025-10-26 has 25.
TEST_F(NextVorezLabelsTest, DayLabelCountsCalendarDays)
{
    // Days 2 to 6 ahead give a weekday name and day 7 switches to day/month, since the weekday
    // would repeat today's. Hours do not matter: 3 March 23:59 to 10 March 0:00 is barely over six
    // days of time but seven dates, hence "10/3". Past dates keep the weekday name however old
    // they are. Dividing hours by 24 would break in spring: midnight 30 March to midnight 6 April
    // is 167 hours, which gives 6, not 7. The UTC case is 00:30 on 4 March in Berlin, so it is
    // tomorrow.
    const Case cases[] = {
        {"later today", at(2025, 3, 3, 23, 59), at(2025, 3, 3, 9, 0), u"Today"_s},
        {"earlier today", at(2025, 3, 3, 0, 0), at(2025, 3, 3, 23, 59), u"Today"_s},
        {"just after midnight", at(2025, 3, 4, 0, 0), at(2025, 3, 3, 23, 59), u"Tomorrow"_s},
        {"two days ahead", at(2025, 3, 5, 8, 0), at(2025, 3, 3, 9, 0), u"Wed"_s},
        {"six days ahead", at(2025, 3, 9, 23, 59), at(2025, 3, 3, 0, 0), u"Sun"_s},
        {"seven days ahead", at(2025, 3, 10, 0, 0), at(2025, 3, 3, 23, 59), u"10/3"_s},
        {"no leading zeros", at(2025, 4, 1, 9, 0), at(2025, 3, 3, 9, 0), u"1/4"_s},
        {"two digits each", at(2025, 12, 14, 9, 0), at(2025, 3, 3, 9, 0), u"14/12"_s},
        {"yesterday", at(2025, 3, 2, 9, 0), at(2025, 3, 3, 9, 0), u"Sun"_s},
        {"weeks ago", at(2025, 2, 10, 9, 0), at(2025, 3, 3, 9, 0), u"Mon"_s},
        {"an instant given in UTC", QDateTime(QDate(2025, 3, 3), QTime(23, 30), Qt::UTC), at(2025, 3, 3, 9, 0),
            u"Tomorrow"_s},
        // Spring: the night to Monday 31 March is a 23-hour day away from Sunday's midnight.
        {"spring day, later that day", at(2025, 3, 30, 23, 59), at(2025, 3, 30, 1, 30), u"Today"_s},
        {"spring day to the next", at(2025, 3, 31, 9, 0), at(2025, 3, 30, 12, 0), u"Tomorrow"_s},
        {"day before spring to it", at(2025, 3, 30, 9, 0), at(2025, 3, 29, 12, 0), u"Tomorrow"_s},
        {"spring, six days ahead", at(2025, 4, 5, 9, 0), at(2025, 3, 30, 12, 0), u"Sat"_s},
        {"spring, seven days ahead", at(2025, 4, 6, 9, 0), at(2025, 3, 30, 12, 0), u"6/4"_s},
        {"spring day from the next", at(2025, 3, 30, 9, 0), at(2025, 3, 31, 9, 0), u"Sun"_s},
        // Autumn: Sunday 26 October has 25 hours.
        {"autumn day, later that day", at(2025, 10, 26, 23, 59), at(2025, 10, 26, 0, 30), u"Today"_s},
        {"autumn day to the next", at(2025, 10, 27, 0, 0), at(2025, 10, 26, 23, 59), u"Tomorrow"_s},
        {"autumn, six days ahead", at(2025, 11, 1, 9, 0), at(2025, 10, 26, 12, 0), u"Sat"_s},
        {"autumn, seven days ahead", at(2025, 11, 2, 0, 0), at(2025, 10, 26, 23, 59), u"2/11"_s},
        {"week before autumn, seven days", at(2025, 10, 27, 0, 0), at(2025, 10, 20, 0, 0), u"27/10"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextVorezLabels::dayLabel(c.time, c.now), c.expected) << c.what;
}

TEST_F(NextVorezLabelsTest, RelativeLabelCountsElapsedTime)
{
    const QDateTime now = at(2025, 3, 3, 9, 0);
    const auto after = [&](qint64 seconds) { return now.addSecs(seconds); };
    // Units are cut, not rounded: 59:59 is still "in 59m". From 24 hours up to just under 48 the
    // label is "tomorrow", then whole days. Noon to noon lasts 23 hours in spring and 25 in
    // autumn, so the same clock times fall on either side of the 24-hour limit. Zero seconds still
    // counts as ahead; one second past gives "now".
    const Case cases[] = {
        {"a second ago", after(-1), now, u"now"_s},
        {"right now", now, now, u"in under a minute"_s},
        {"30 seconds", after(30), now, u"in under a minute"_s},
        {"one minute", after(60), now, u"in 1m"_s},
        {"59:59", after(59 * 60 + 59), now, u"in 59m"_s},
        {"60 minutes", after(3600), now, u"in 1h"_s},
        {"90 minutes", after(90 * 60), now, u"in 1h 30m"_s},
        {"23:59", after(23 * 3600 + 59 * 60), now, u"in 23h 59m"_s},
        {"24 hours", after(24 * 3600), now, u"tomorrow"_s},
        {"47:59", after(47 * 3600 + 59 * 60), now, u"tomorrow"_s},
        {"48 hours", after(48 * 3600), now, u"in 2 days"_s},
        {"a week", after(7 * 24 * 3600 + 5), now, u"in 7 days"_s},
        // Elapsed time, not the clock's face: the spring night is one hour shorter.
        {"across the spring change", at(2025, 3, 30, 4, 0), at(2025, 3, 30, 1, 0), u"in 2h"_s},
        {"noon to noon in spring", at(2025, 3, 30, 12, 0), at(2025, 3, 29, 12, 0), u"in 23h"_s},
        {"noon to noon in autumn", at(2025, 10, 26, 12, 0), at(2025, 10, 25, 12, 0), u"tomorrow"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextVorezLabels::relativeLabel(c.time, c.now), c.expected) << c.what;
}

TEST_F(NextVorezLabelsTest, NowDefaultsToTheClock)
{
    clock->set(at(2025, 3, 30, 22, 0));
    EXPECT_EQ(NextVorezLabels::dayLabel(at(2025, 3, 31, 7, 0)), u"Tomorrow"_s);
    EXPECT_EQ(NextVorezLabels::relativeLabel(at(2025, 3, 31, 7, 0)), u"in 9h"_s);
    // Moving the clock past the same instant changes both answers, so the default must be read at
    // each call and not kept from the first one.
    clock->set(at(2025, 4, 5, 22, 0));
    EXPECT_EQ(NextVorezLabels::dayLabel(at(2025, 3, 31, 7, 0)), u"Mon"_s);
    EXPECT_EQ(NextVorezLabels::relativeLabel(at(2025, 3, 31, 7, 0)), u"now"_s);
}
