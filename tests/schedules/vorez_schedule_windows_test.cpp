/*
 * Pins down the window arithmetic of a single schedule, without a service or a store: the running
 * window at an instant, its end, the next run and the starts of the coming two weeks. A window
 * starts at a local wall time on a date its repeat allows and belongs to that date, even past
 * midnight. It ends after an elapsed length, so its local end moves by an hour on nights when the
 * clocks change. The larger tests are tables of schedule, instant and expected text, where none
 * means that there is no such window.
 */
#include "schedule_test_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The first flag is Monday's.
constexpr VorezSchedule::DayFlags mondayOnly{true, false, false, false, false, false, false};

} // namespace

// Adds nothing to ScheduleTest; it gives these tests a suite name of their own.
class VorezScheduleWindows : public ScheduleTest
{
};

// 2025-03-03 is a Monday; 2025-03-08 a Saturday; both clock changes fall on Sunday nights.
TEST_F(VorezScheduleWindows, ActiveWindowStart)
{
    struct Case
    {
        // Printed when the row fails, since the loop would otherwise not show which row it was.
        const char *what;
        VorezSchedule schedule;
        QDateTime now;
        QString expected;
    };
    // The end lies before the start on the clock, so the window runs into the next day: 22:00 to
    // 07:00 is 540 minutes.
    const VorezSchedule overnightWeekdays = schedule({22, 0}, {7, 0}, ScheduleRepeat::weekdays);
    const VorezSchedule overnightDaily = schedule({22, 0}, {7, 0}, ScheduleRepeat::daily);
    const VorezSchedule morning = schedule({9, 0}, {10, 0}, ScheduleRepeat::daily);
    // Equal start and end mean 24 hours, not an empty window.
    const VorezSchedule wholeDay = schedule({9, 0}, {9, 0}, ScheduleRepeat::daily);
    VorezSchedule skipped = morning;
    // The skip names one start: 09:30 on that day finds nothing, and the same time a day later
    // finds its window.
    skipped.skippedFireAt = at(2025, 3, 4, 9, 0).toMSecsSinceEpoch();
    VorezSchedule once = schedule({22, 0}, {7, 0}, ScheduleRepeat::once);
    // The 15:00 has no effect: onceDate supplies the date, and the window still starts at 22:00.
    once.onceDate = at(2025, 3, 8, 15, 0);
    VorezSchedule mondays = schedule({22, 0}, {1, 0}, ScheduleRepeat::custom);
    mondays.customDays = mondayOnly;
    // 90 minutes long. On 30 March the clocks go from 02:00 to 03:00, so the start moves to 03:00
    // and the end moves with it, to 04:30 instead of 04:00.
    const VorezSchedule inGap = schedule({2, 30}, {4, 0}, ScheduleRepeat::daily);
    // Half an hour from the first 02:30, at +02:00. The 02:45 in the table is therefore the first
    // one as well; an hour later, at +01:00, this window would be over.
    const VorezSchedule inOverlap = schedule({2, 30}, {3, 0}, ScheduleRepeat::daily);

    // An overnight window is still running the next morning, so the date before has to be
    // considered as well as the current one. The start is inclusive and the end exclusive, so at
    // 09:00 one whole-day window gives way to the next without a gap or an overlap.
    const Case cases[] = {
        {"after midnight, started yesterday", overnightWeekdays, at(2025, 3, 4, 1, 30), u"2025-03-03T22:00:00+01:00"_s},
        {"Saturday 01:30 belongs to Friday", overnightWeekdays, at(2025, 3, 8, 1, 30), u"2025-03-07T22:00:00+01:00"_s},
        {"Monday 01:30: Sunday does not run", overnightWeekdays, at(2025, 3, 10, 1, 30), u"none"_s},
        {"Saturday 22:30: weekends do not run", overnightWeekdays, at(2025, 3, 8, 22, 30), u"none"_s},
        {"exact start", morning, at(2025, 3, 4, 9, 0), u"2025-03-04T09:00:00+01:00"_s},
        {"exact end", morning, at(2025, 3, 4, 10, 0), u"none"_s},
        {"before start", morning, at(2025, 3, 4, 8, 59, 59), u"none"_s},
        {"skipped occurrence", skipped, at(2025, 3, 4, 9, 30), u"none"_s},
        {"the day after a skip", skipped, at(2025, 3, 5, 9, 30), u"2025-03-05T09:00:00+01:00"_s},
        {"whole day ends where the next begins", wholeDay, at(2025, 3, 5, 9, 0), u"2025-03-05T09:00:00+01:00"_s},
        {"whole day, late", wholeDay, at(2025, 3, 5, 8, 59), u"2025-03-04T09:00:00+01:00"_s},
        {"once on its date", once, at(2025, 3, 8, 23, 0), u"2025-03-08T22:00:00+01:00"_s},
        {"once, night after its date", once, at(2025, 3, 9, 6, 59), u"2025-03-08T22:00:00+01:00"_s},
        {"once, the day before", once, at(2025, 3, 7, 23, 0), u"none"_s},
        {"custom Monday, Tuesday 00:30", mondays, at(2025, 3, 4, 0, 30), u"2025-03-03T22:00:00+01:00"_s},
        {"custom Monday, Tuesday 22:30", mondays, at(2025, 3, 4, 22, 30), u"none"_s},
        // Spring: 22:00 + 540 elapsed minutes ends at 08:00 local.
        {"spring night, 07:30", overnightDaily, at(2025, 3, 30, 7, 30), u"2025-03-29T22:00:00+01:00"_s},
        {"spring night, 08:00", overnightDaily, at(2025, 3, 30, 8, 0), u"none"_s},
        // Autumn: the same window ends at 06:00 local.
        {"autumn night, 05:59", overnightDaily, at(2025, 10, 26, 5, 59), u"2025-10-25T22:00:00+02:00"_s},
        {"autumn night, 06:00", overnightDaily, at(2025, 10, 26, 6, 0), u"none"_s},
        // 02:30 does not exist on the spring night: the window starts when the gap ends.
        {"start in the gap", inGap, at(2025, 3, 30, 3, 0), u"2025-03-30T03:00:00+02:00"_s},
        {"gap window lasts 90 minutes", inGap, at(2025, 3, 30, 4, 29), u"2025-03-30T03:00:00+02:00"_s},
        {"gap window end", inGap, at(2025, 3, 30, 4, 30), u"none"_s},
        // 02:30 exists twice on the autumn night: the first one counts.
        {"start in the overlap", inOverlap, at(2025, 10, 26, 2, 45), u"2025-10-26T02:30:00+02:00"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.schedule.activeWindowStart(c.now)), c.expected) << c.what;
}

TEST_F(VorezScheduleWindows, WindowEndsAfterTheElapsedLength)
{
    const VorezSchedule overnight = schedule({22, 0}, {7, 0}, ScheduleRepeat::daily);
    // 22:00 at +01:00 is 21:00 UTC; nine hours later it is 06:00 UTC, which is 08:00 at +02:00.
    EXPECT_EQ(text(overnight.endFor(at(2025, 3, 29, 22, 0))), u"2025-03-30T08:00:00+02:00"_s);
    // 20:00 UTC plus nine hours is 05:00 UTC, an hour earlier on the clock than the usual 07:00.
    EXPECT_EQ(text(overnight.endFor(at(2025, 10, 25, 22, 0))), u"2025-10-26T06:00:00+01:00"_s);
    EXPECT_EQ(text(overnight.endFor(at(2025, 3, 3, 22, 0))), u"2025-03-04T07:00:00+01:00"_s);
}

TEST_F(VorezScheduleWindows, NextRun)
{
    struct Case
    {
        const char *what;
        VorezSchedule schedule;
        // The result has to lie strictly after this instant; a start equal to it does not count.
        QDateTime from;
        QString expected;
    };
    const VorezSchedule daily = schedule({9, 0}, {10, 0}, ScheduleRepeat::daily);
    const VorezSchedule weekends = schedule({8, 0}, {12, 0}, ScheduleRepeat::weekends);
    VorezSchedule mondays = schedule({9, 0}, {10, 0}, ScheduleRepeat::custom);
    mondays.customDays = mondayOnly;
    VorezSchedule mondaysSkipped = mondays;
    // With the coming Monday skipped, the search has to reach 14 dates ahead, from the 3rd to the
    // 17th. Stopping after one week would find nothing.
    mondaysSkipped.skippedFireAt = at(2025, 3, 10, 9, 0).toMSecsSinceEpoch();
    VorezSchedule noDays = mondays;
    // No day is set, so the search has to end without a result.
    noDays.customDays = {};
    VorezSchedule dailySkipped = daily;
    dailySkipped.skippedFireAt = at(2025, 3, 4, 9, 0).toMSecsSinceEpoch();
    VorezSchedule once = schedule({8, 0}, {13, 0}, ScheduleRepeat::once);
    once.onceDate = at(2025, 3, 20, 0, 0);
    VorezSchedule onceSkipped = once;
    // A one-time schedule has no later date to move on to, so the skip leaves it without a next
    // run.
    onceSkipped.skippedFireAt = at(2025, 3, 20, 8, 0).toMSecsSinceEpoch();
    const VorezSchedule onceUndated = schedule({8, 0}, {13, 0}, ScheduleRepeat::once);
    // On 30 March the 02:30 start becomes 03:00. Asked at that very instant, the next run is the
    // day after, at 02:30 again.
    const VorezSchedule inGap = schedule({2, 30}, {4, 0}, ScheduleRepeat::daily);

    const Case cases[] = {
        {"later today", daily, at(2025, 3, 3, 8, 0), u"2025-03-03T09:00:00+01:00"_s},
        {"at the exact start: the next one", daily, at(2025, 3, 3, 9, 0), u"2025-03-04T09:00:00+01:00"_s},
        {"skipped next: the one after", dailySkipped, at(2025, 3, 3, 10, 0), u"2025-03-05T09:00:00+01:00"_s},
        {"weekends from Monday", weekends, at(2025, 3, 3, 9, 0), u"2025-03-08T08:00:00+01:00"_s},
        {"weekends from Saturday noon", weekends, at(2025, 3, 8, 12, 0), u"2025-03-09T08:00:00+01:00"_s},
        {"weekly, passed today: seven dates on", mondays, at(2025, 3, 3, 9, 30), u"2025-03-10T09:00:00+01:00"_s},
        {"weekly, next skipped: two weeks on", mondaysSkipped, at(2025, 3, 3, 9, 30), u"2025-03-17T09:00:00+01:00"_s},
        {"no days", noDays, at(2025, 3, 3, 8, 0), u"none"_s},
        {"once ahead", once, at(2025, 3, 3, 9, 0), u"2025-03-20T08:00:00+01:00"_s},
        {"once at its start", once, at(2025, 3, 20, 8, 0), u"none"_s},
        {"once passed", once, at(2025, 3, 21, 8, 0), u"none"_s},
        {"once skipped", onceSkipped, at(2025, 3, 3, 9, 0), u"none"_s},
        {"once without a date", onceUndated, at(2025, 3, 3, 9, 0), u"none"_s},
        {"across the spring change", daily, at(2025, 3, 29, 10, 0), u"2025-03-30T09:00:00+02:00"_s},
        {"across the autumn change", daily, at(2025, 10, 25, 10, 0), u"2025-10-26T09:00:00+01:00"_s},
        {"start in the gap", inGap, at(2025, 3, 29, 3, 0), u"2025-03-30T03:00:00+02:00"_s},
        {"after the gap start", inGap, at(2025, 3, 30, 3, 0), u"2025-03-31T02:30:00+02:00"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.schedule.nextRun(c.from)), c.expected) << c.what;
}

TEST_F(VorezScheduleWindows, NextRunDefaultsToNow)
{
    // Exactly at today's start, so the default instant follows the same strict rule as a given
    // one.
    clock->set(at(2025, 3, 3, 9, 0));
    EXPECT_EQ(text(schedule({9, 0}, {10, 0}, ScheduleRepeat::daily).nextRun()), u"2025-03-04T09:00:00+01:00"_s);
}

TEST_F(VorezScheduleWindows, SkippedOnceDateAheadIsToldApart)
{
    // nextRun() is empty both for a skipped date and for one that has passed. isSkippedOnceAhead()
    // separates them: it needs a one-time schedule, a skip on its start, and a start that is still
    // ahead of the clock.
    VorezSchedule once = schedule({8, 0}, {13, 0}, ScheduleRepeat::once);
    once.onceDate = at(2025, 3, 20, 0, 0);
    EXPECT_FALSE(once.isSkippedOnceAhead());
    once.skippedFireAt = at(2025, 3, 20, 8, 0).toMSecsSinceEpoch();
    EXPECT_FALSE(once.nextRun());
    EXPECT_TRUE(once.isSkippedOnceAhead());
    clock->set(at(2025, 3, 20, 8, 0));
    EXPECT_FALSE(once.isSkippedOnceAhead()) << "its date has now passed";

    // A skipped daily schedule still has later runs, so it is not in this state.
    VorezSchedule daily = schedule({8, 0}, {13, 0}, ScheduleRepeat::daily);
    daily.skippedFireAt = at(2025, 3, 21, 8, 0).toMSecsSinceEpoch();
    EXPECT_FALSE(daily.isSkippedOnceAhead());
}

TEST_F(VorezScheduleWindows, OccurrencesWithinTwoWeeks)
{
    const auto texts = [](const QList<QDateTime> &starts) {
        QStringList out;
        for (const QDateTime &start : starts)
            out.append(text(start));
        return out;
    };
    const VorezSchedule daily = schedule({9, 0}, {10, 0}, ScheduleRepeat::daily);

    // At 09:00 exactly today's start is not ahead; the 14th date's 09:00 is at the horizon.
    clock->set(at(2025, 3, 3, 9, 0));
    QList<QDateTime> starts = daily.occurrencesWithin();
    // The 4th to the 17th. The last start lies exactly 14 days ahead and is included.
    ASSERT_EQ(starts.size(), 14);
    EXPECT_EQ(text(starts.front()), u"2025-03-04T09:00:00+01:00"_s);
    EXPECT_EQ(text(starts.back()), u"2025-03-17T09:00:00+01:00"_s);

    // The horizon is 14 elapsed days: over the spring change the 14th date's start lies inside
    // it, over the autumn change an hour beyond it.
    clock->set(at(2025, 3, 20, 9, 0));
    // From 09:00 at +01:00, 14 elapsed days end at 10:00 at +02:00 on 3 April, past that day's
    // 09:00.
    EXPECT_EQ(text(daily.occurrencesWithin().back()), u"2025-04-03T09:00:00+02:00"_s);
    clock->set(at(2025, 10, 20, 9, 0));
    // Here they end at 08:00 at +01:00 on 3 November, before that day's start, so the 2nd comes
    // last.
    EXPECT_EQ(text(daily.occurrencesWithin().back()), u"2025-11-02T09:00:00+01:00"_s);

    // An hour before the start, so today's occurrence counts, and the horizon is 08:00 on the
    // 17th.
    clock->set(at(2025, 3, 3, 8, 0));
    VorezSchedule weekdays = schedule({9, 0}, {10, 0}, ScheduleRepeat::weekdays);
    weekdays.skippedFireAt = at(2025, 3, 4, 9, 0).toMSecsSinceEpoch();
    EXPECT_EQ(texts(weekdays.occurrencesWithin()),
        QStringList({u"2025-03-03T09:00:00+01:00"_s, u"2025-03-05T09:00:00+01:00"_s, u"2025-03-06T09:00:00+01:00"_s,
            u"2025-03-07T09:00:00+01:00"_s, u"2025-03-10T09:00:00+01:00"_s, u"2025-03-11T09:00:00+01:00"_s,
            u"2025-03-12T09:00:00+01:00"_s, u"2025-03-13T09:00:00+01:00"_s, u"2025-03-14T09:00:00+01:00"_s}))
        << "the 17th's 09:00 lies an hour beyond the horizon";

    VorezSchedule once = schedule({8, 0}, {13, 0}, ScheduleRepeat::once);
    once.onceDate = at(2025, 3, 17, 0, 0);
    // 08:00 on the 17th is the horizon itself and still belongs to the range.
    EXPECT_EQ(texts(once.occurrencesWithin()), QStringList({u"2025-03-17T08:00:00+01:00"_s}));
    once.onceDate = at(2025, 3, 18, 0, 0);
    EXPECT_TRUE(once.occurrencesWithin().isEmpty()) << "beyond the horizon";

    VorezSchedule noDays = schedule({9, 0}, {10, 0}, ScheduleRepeat::custom);
    noDays.customDays = {};
    EXPECT_TRUE(noDays.occurrencesWithin().isEmpty());
}
