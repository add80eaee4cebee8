/*
 * Pins what a schedule tile shows and offers at a given moment: its status text and tone, its
 * place in the list and its menu entries. Each test builds schedules around Monday 3 March 2025,
 * passes them with an explicit "now" to ScheduleTileRules, and compares the answer with a literal.
 * Most variants are copies of an earlier schedule with a field or two changed, so editing a base
 * schedule also shifts the cases copied from it.
 */
#include "desktop/schedule/schedule_tile_rules.h"
#include "models/vorez_schedule.h"
#include "schedule_screens_fixture.h"

using namespace Qt::StringLiterals;
using Tone = ScheduleTileStatus::Tone;

class ScheduleTileRulesTest : public ScheduleScreensTest
{
};

TEST_F(ScheduleTileRulesTest, StatusLines)
{
    const QDateTime now = at(2025, 3, 3, 8, 15);
    VorezSchedule morning = window(u"m"_s, QTime(9, 0), QTime(11, 0), ScheduleRepeat::weekdays);
    VorezSchedule skipped = morning;
    // The skip names one run by its start instant, here today's 9:00. The next run is then Tuesday
    // 9:00, 24h 45m away, which is why that case expects no "in ..." part.
    skipped.skippedFireAt = at(2025, 3, 3, 9, 0).toMSecsSinceEpoch();
    VorezSchedule custom = window(u"c"_s, QTime(9, 0), QTime(10, 0), ScheduleRepeat::custom);
    // Empty braces set all seven day flags to false, so the custom repeat has no day to run on.
    custom.customDays = {};
    VorezSchedule passed = window(u"o"_s, QTime(7, 0), QTime(8, 0), ScheduleRepeat::once);
    passed.onceDate = at(2025, 3, 3, 0, 0);
    VorezSchedule onceAheadSkipped = passed;
    onceAheadSkipped.onceDate = at(2025, 3, 5, 0, 0);
    // A once schedule has a single run, so skipping it leaves nothing to announce: the text is
    // "Skipped", not "Next ...".
    onceAheadSkipped.skippedFireAt = at(2025, 3, 5, 7, 0).toMSecsSinceEpoch();
    VorezSchedule done = passed;
    done.isEnabled = false;
    // This fire time is what separates "Done" from "Off" below; both schedules are disabled and
    // share the same past date.
    done.lastFiredAt = at(2025, 3, 3, 7, 0).toMSecsSinceEpoch();
    VorezSchedule off = passed;
    off.isEnabled = false;
    VorezSchedule tomorrowEarly = window(u"t"_s, QTime(7, 15), QTime(8, 0), ScheduleRepeat::daily);
    // The skipped 7:15 is already an hour old at 8:15. The next run is tomorrow 7:15, 23 hours
    // away, and the text still mentions the skip.
    tomorrowEarly.skippedFireAt = at(2025, 3, 3, 7, 15).toMSecsSinceEpoch();
    // Flags start at Monday, so the second one is Tuesday. From Monday 8:15 to Tuesday 8:15 is
    // exactly 24 hours, the point where the "in ..." part is gone; at 23 hours it is still there.
    VorezSchedule exactlyADay = window(u"d"_s, QTime(8, 15), QTime(9, 0), ScheduleRepeat::custom);
    exactlyADay.customDays = {false, true, false, false, false, false, false};
    VorezSchedule fiveDays = window(u"f"_s, QTime(9, 0), QTime(10, 0), ScheduleRepeat::weekends);
    VorezSchedule lateToday = window(u"l"_s, QTime(7, 15), QTime(8, 0), ScheduleRepeat::daily);
    const struct
    {
        const char *what;
        VorezSchedule schedule;
        QDateTime now;
        ScheduleTileStatus status;
    } cases[] = {
        {"later today", morning, now, {u"Next today \u00b7 in 45m"_s, Tone::muted}},
        {"running", morning, at(2025, 3, 3, 9, 0, 10), {u"Running now \u00b7 until 11:00 AM"_s, Tone::running}},
        {"skipped run", skipped, now, {u"Next tomorrow \u00b7 one skipped"_s, Tone::muted}},
        {"23 hours, next day", lateToday, now, {u"Next tomorrow \u00b7 in 23h"_s, Tone::muted}},
        {"exactly a day", exactlyADay, now, {u"Next tomorrow"_s, Tone::muted}},
        {"five days", fiveDays, now, {u"Next Sat"_s, Tone::muted}},
        {"no days", custom, now, {u"No days selected"_s, Tone::warning}},
        {"date passed", passed, now, {u"Date has passed"_s, Tone::warning}},
        {"skipped date ahead", onceAheadSkipped, now, {u"Skipped"_s, Tone::muted}},
        {"done", done, now, {u"Done"_s, Tone::muted}},
        {"off", off, now, {u"Off"_s, Tone::muted}},
        {"skip leaves the day after", tomorrowEarly, now,
            {u"Next tomorrow \u00b7 in 23h \u00b7 one skipped"_s, Tone::muted}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScheduleTileRules::status(c.schedule, c.now).text, c.status.text) << c.what;
    for (const auto &c : cases)
        EXPECT_EQ(ScheduleTileRules::status(c.schedule, c.now).tone, c.status.tone) << c.what;
}

TEST_F(ScheduleTileRulesTest, ListOrder)
{
    const QDateTime now = at(2025, 3, 3, 9, 30);
    // Started before runningA but ends after it, and is expected second.
    VorezSchedule runningB = window(u"b"_s, QTime(9, 0), QTime(11, 0));
    VorezSchedule runningA = window(u"A"_s, QTime(9, 15), QTime(10, 0));
    // Its window covers 9:30 as well, but a disabled schedule goes last, even behind the enabled
    // one that has no run at all.
    VorezSchedule disabledRunning = window(u"a0"_s, QTime(9, 0), QTime(11, 0));
    disabledRunning.isEnabled = false;
    VorezSchedule soon = window(u"z"_s, QTime(10, 0), QTime(11, 0));
    VorezSchedule later = window(u"c"_s, QTime(12, 0), QTime(13, 0));
    VorezSchedule never = window(u"n"_s, QTime(9, 0), QTime(10, 0), ScheduleRepeat::custom);
    never.customDays = {};
    QStringList order;
    // The input is shuffled so that the result cannot come from keeping its order. Between z and c
    // the start time decides: 10:00 comes before 12:00 although c sorts first as text.
    for (const VorezSchedule &s :
        ScheduleTileRules::sorted({disabledRunning, never, later, runningB, soon, runningA}, now))
        order.append(s.id);
    EXPECT_EQ(order, (QStringList{u"A"_s, u"b"_s, u"z"_s, u"c"_s, u"n"_s, u"a0"_s}));
}

TEST_F(ScheduleTileRulesTest, MenuActions)
{
    const QDateTime now = at(2025, 3, 3, 8, 15);
    using A = ScheduleAction;
    VorezSchedule plain = window(u"a"_s, QTime(9, 0), QTime(10, 0));
    VorezSchedule skipped = plain;
    skipped.skippedFireAt = at(2025, 3, 3, 9, 0).toMSecsSinceEpoch();
    VorezSchedule disabledSkipped = skipped;
    disabledSkipped.isEnabled = false;
    VorezSchedule passed = window(u"o"_s, QTime(7, 0), QTime(8, 0), ScheduleRepeat::once);
    passed.onceDate = at(2025, 3, 3, 0, 0);
    EXPECT_EQ(ScheduleTileRules::menuActions(plain, now), (QList<A>{A::skip, A::edit, A::saveTemplate, A::remove}));
    EXPECT_EQ(ScheduleTileRules::menuActions(skipped, now), (QList<A>{A::unskip, A::edit, A::saveTemplate, A::remove}));
    // Disabling a schedule does not take away the way to undo its skip.
    EXPECT_EQ(ScheduleTileRules::menuActions(disabledSkipped, now),
        (QList<A>{A::unskip, A::edit, A::saveTemplate, A::remove}));
    // The only run ended at 8:00, so there is nothing left to skip or unskip.
    EXPECT_EQ(ScheduleTileRules::menuActions(passed, now), (QList<A>{A::edit, A::saveTemplate, A::remove}));
}
