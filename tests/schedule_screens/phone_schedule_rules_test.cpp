/*
 * Checks what PhoneScheduleRules tells the phone's schedule list: a card's status line, the tab's
 * one-line summary and the order by next run. The tests count from Monday 3 March 2025, 8:15, and
 * pass that time in as an argument. Variants are copies of a base schedule with a few fields
 * changed, so those fields are what turns one text into another.
 */
#include "schedule_screens_fixture.h"
#include "screens/schedule/phone_schedule_rules.h"

using namespace Qt::StringLiterals;
using Tone = ScheduleTileStatus::Tone;

class PhoneScheduleRulesTest : public ScheduleScreensTest
{
};

TEST_F(PhoneScheduleRulesTest, CardStatuses)
{
    const QDateTime now = at(2025, 3, 3, 8, 15);
    VorezSchedule morning = window(u"m"_s, QTime(9, 0), QTime(11, 0), ScheduleRepeat::weekdays);
    VorezSchedule skipped = morning;
    // A skip is stored as the exact start of one run, in milliseconds. This one names today's 9:00
    // start, so the next run moves on to Tuesday.
    skipped.skippedFireAt = at(2025, 3, 3, 9, 0).toMSecsSinceEpoch();
    VorezSchedule passed = window(u"o"_s, QTime(7, 0), QTime(8, 0), ScheduleRepeat::once);
    passed.onceDate = at(2025, 3, 3, 0, 0);
    VorezSchedule done = passed;
    // Switched off with a recorded run reads Done; off below has no recorded run and reads Off.
    done.isEnabled = false;
    done.lastFiredAt = at(2025, 3, 3, 7, 0).toMSecsSinceEpoch();
    VorezSchedule off = passed;
    off.isEnabled = false;
    VorezSchedule noDays = window(u"c"_s, QTime(9, 0), QTime(10, 0), ScheduleRepeat::custom);
    noDays.customDays = {};
    VorezSchedule aheadSkipped = passed;
    aheadSkipped.onceDate = at(2025, 3, 5, 0, 0);
    // The skip hits the only run of a one-time schedule. No next run is left, yet 5 March is still
    // ahead, so the card says Skipped in the muted tone instead of warning about a passed date.
    aheadSkipped.skippedFireAt = at(2025, 3, 5, 7, 0).toMSecsSinceEpoch();
    const struct
    {
        const char *what;
        VorezSchedule schedule;
        QDateTime now;
        ScheduleTileStatus status;
    } cases[] = {
        {"next", morning, now, {u"Next Today \u2022 in 45m"_s, Tone::muted}},
        {"one skipped", skipped, now, {u"Next Tomorrow \u2022 tomorrow \u2022 one skipped"_s, Tone::muted}},
        {"running", morning, at(2025, 3, 3, 10, 0), {u"Running now \u2022 until 11:00 AM"_s, Tone::running}},
        {"done", done, now, {u"Done"_s, Tone::muted}},
        {"off", off, now, {u"Off"_s, Tone::muted}},
        {"passed", passed, now, {u"Date has passed"_s, Tone::warning}},
        {"no days", noDays, now, {u"No days selected"_s, Tone::warning}},
        {"skipped date ahead", aheadSkipped, now, {u"Skipped"_s, Tone::muted}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PhoneScheduleRules::status(c.schedule, c.now), c.status) << c.what;
}

TEST_F(PhoneScheduleRulesTest, TabSubtitle)
{
    const QDateTime now = at(2025, 3, 3, 8, 15);
    VorezSchedule a = window(u"Morning Deep Work"_s, QTime(9, 0), QTime(11, 0));
    VorezSchedule b = window(u"b"_s, QTime(12, 0), QTime(13, 0));
    a.isEnabled = b.isEnabled = false;
    VorezSchedule passed = window(u"o"_s, QTime(7, 0), QTime(8, 0), ScheduleRepeat::once);
    passed.onceDate = at(2025, 3, 3, 0, 0);
    EXPECT_EQ(
        PhoneScheduleRules::tabSubtitle({}, std::nullopt, std::nullopt, now), u"Sessions that start by themselves"_s);
    EXPECT_EQ(PhoneScheduleRules::tabSubtitle({a, b}, std::nullopt, std::nullopt, now),
        u"All 2 off \u2022 tap to turn one on"_s);
    // One is on but has no next run: not "all off".
    EXPECT_EQ(PhoneScheduleRules::tabSubtitle({a, passed}, std::nullopt, std::nullopt, now),
        u"Sessions that start by themselves"_s);
    // The next schedule and its start are arguments of their own, apart from the list: 4 March
    // 9:00 seen from 3 March reads Tomorrow 9:00 AM.
    a.isEnabled = true;
    EXPECT_EQ(PhoneScheduleRules::tabSubtitle({a}, a, at(2025, 3, 4, 9, 0), now),
        u"Next: Morning Deep Work \u2022 Tomorrow 9:00 AM"_s);
}

TEST_F(PhoneScheduleRulesTest, ListByNextRun)
{
    const QDateTime now = at(2025, 3, 3, 8, 15);
    VorezSchedule late = window(u"late"_s, QTime(20, 0), QTime(21, 0));
    VorezSchedule soon = window(u"soon"_s, QTime(9, 0), QTime(10, 0));
    VorezSchedule never = window(u"never"_s, QTime(9, 0), QTime(10, 0), ScheduleRepeat::custom);
    // Without a chosen day there is no next run, so this one sorts last although it starts at 9:00
    // like soon.
    never.customDays = {};
    QStringList order;
    for (const VorezSchedule &s : PhoneScheduleRules::sorted({never, late, soon}, now))
        order.append(s.id);
    EXPECT_EQ(order, (QStringList{u"soon"_s, u"late"_s, u"never"_s}));
}
