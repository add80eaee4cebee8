/*
 * Pins the exact wording of the schedule page's texts and the way hues are handed to schedules.
 * The times, titles and labels are built from plain values such as minutes, dates and schedules,
 * so the cases compare strings without opening a page. Hues are assigned for the whole list at
 * once and then looked up by schedule id.
 */
#include "desktop/schedule/desk_schedule_hue.h"
#include "desktop/schedule/desk_schedule_texts.h"
#include "schedule_screens_fixture.h"

using namespace Qt::StringLiterals;

class DeskScheduleTextsTest : public ScheduleScreensTest
{
};

TEST_F(DeskScheduleTextsTest, ShortTimesAndRanges)
{
    // Minutes are counted from midnight and wrap round the day in both directions: -60 is 11 PM
    // and 1500 is 1 AM. Full hours drop their ":00".
    const std::pair<int, QString> times[] = {{0, u"12 AM"_s}, {360, u"6 AM"_s}, {545, u"9:05 AM"_s}, {720, u"12 PM"_s},
        {1265, u"9:05 PM"_s}, {1440, u"12 AM"_s}, {-60, u"11 PM"_s}, {1500, u"1 AM"_s}};
    for (const auto &[minutes, text] : times)
        EXPECT_EQ(DeskScheduleTexts::shortTime(minutes), text) << minutes;
    // AM or PM is written once when both ends share it, as in 540 to 660. From 660 to 780 noon
    // lies between, so both ends carry their own.
    const struct
    {
        int a, b;
        QString text;
    } ranges[] = {
        {540, 660, u"9 \u2013 11 AM"_s},
        {570, 615, u"9:30 \u2013 10:15 AM"_s},
        {660, 780, u"11 AM \u2013 1 PM"_s},
        {1320, 1440, u"10 PM \u2013 12 AM"_s},
        {780, 1020, u"1 \u2013 5 PM"_s},
    };
    for (const auto &r : ranges)
        EXPECT_EQ(DeskScheduleTexts::shortRange(r.a, r.b), r.text) << r.a;
}

TEST_F(DeskScheduleTextsTest, WeekTitlesAndLabels)
{
    // Month and year are repeated only where the two ends of the week differ in them.
    EXPECT_EQ(DeskScheduleTexts::weekTitle(QDate(2025, 3, 3)), u"3 \u2013 9 March 2025"_s);
    EXPECT_EQ(DeskScheduleTexts::weekTitle(QDate(2025, 3, 31)), u"31 March \u2013 6 April 2025"_s);
    EXPECT_EQ(DeskScheduleTexts::weekTitle(QDate(2025, 12, 29)), u"29 December 2025 \u2013 4 January 2026"_s);
    EXPECT_EQ(DeskScheduleTexts::weekTitle(QDate(2025, 12, 22)), u"22 \u2013 28 December 2025"_s);
    EXPECT_EQ(DeskScheduleTexts::weekLabel(QDate(2025, 3, 3)), u"Week of 3 March"_s);
    EXPECT_EQ(DeskScheduleTexts::dayLabel(QDate(2025, 3, 3), true), u"Monday 3 March, today"_s);
    EXPECT_EQ(DeskScheduleTexts::dayLabel(QDate(2025, 3, 9), false), u"Sunday 9 March"_s);
}

TEST_F(DeskScheduleTextsTest, OccurrenceLabels)
{
    VorezSchedule morning = window(u"Morning Deep Work"_s, QTime(9, 0), QTime(11, 0), ScheduleRepeat::weekdays);
    EXPECT_EQ(DeskScheduleTexts::occurrenceLabel(morning, at(2025, 3, 3, 9, 0)),
        u"Morning Deep Work, Monday 9:00 AM to 11:00 AM, on"_s);
    // A name of blanks alone counts as no name and falls back to "Vorez". The end names its day
    // here because it falls on another date than the start.
    VorezSchedule night = window(u"  "_s, QTime(22, 0), QTime(7, 0));
    EXPECT_EQ(DeskScheduleTexts::occurrenceLabel(night, at(2025, 3, 9, 22, 0)),
        u"Vorez, Sunday 10:00 PM to Monday 7:00 AM, on"_s);
    night.isEnabled = false;
    // The last part after a comma is the state, which is what changes from here on.
    EXPECT_EQ(DeskScheduleTexts::occurrenceLabel(night, at(2025, 3, 9, 22, 0)).section(u", "_s, -1), u"off"_s);
    night.skippedFireAt = at(2025, 3, 9, 22, 0).toMSecsSinceEpoch();
    // The schedule is still disabled at this point, so a skipped occurrence reads "skipped" even
    // when the schedule is off.
    EXPECT_EQ(DeskScheduleTexts::occurrenceLabel(night, at(2025, 3, 9, 22, 0)).section(u", "_s, -1), u"skipped"_s);
    // 22:00 to midnight ends on the next date.
    EXPECT_EQ(DeskScheduleTexts::occurrenceLabel(window(u"a"_s, QTime(22, 0), QTime(0, 0)), at(2025, 3, 3, 22, 0)),
        u"a, Monday 10:00 PM to Tuesday 12:00 AM, on"_s);
}

TEST_F(DeskScheduleTextsTest, PageSubtitleAndSideCards)
{
    VorezSchedule on = window(u"a"_s, QTime(9, 0), QTime(10, 0));
    VorezSchedule off = on;
    off.isEnabled = false;
    EXPECT_EQ(DeskScheduleTexts::pageSubtitle({}), u"Sessions that start on their own, like an alarm."_s);
    EXPECT_EQ(DeskScheduleTexts::pageSubtitle({on}), u"Sessions start on their own. Your schedule is on."_s);
    EXPECT_EQ(DeskScheduleTexts::pageSubtitle({off}), u"Sessions start on their own. Your schedule is off."_s);
    EXPECT_EQ(
        DeskScheduleTexts::pageSubtitle({on, off, on}), u"Sessions start on their own. 2 of 3 schedules are on."_s);

    const QString noun = u"programs"_s;
    EXPECT_EQ(DeskScheduleTexts::pauseSubtitle(0, noun),
        u"Stellwick asks first before programs you pick open, even with no session"_s);
    EXPECT_EQ(DeskScheduleTexts::pauseSubtitle(1, noun), u"1 program ask first before opening"_s);
    EXPECT_EQ(DeskScheduleTexts::pauseSubtitle(3, noun), u"3 programs ask first before opening"_s);
    // While the limit is off, its 90 minutes have no effect on the text.
    EXPECT_EQ(DeskScheduleTexts::dailyLimitSubtitle(false, 90, noun), u"One time limit for your whole computer"_s);
    EXPECT_EQ(DeskScheduleTexts::dailyLimitSubtitle(true, 90, noun), u"1 h 30 min a day for all programs together"_s);
}

TEST_F(DeskScheduleTextsTest, HuesFollowCreationOrder)
{
    QList<VorezSchedule> schedules;
    for (int i = 0; i < 6; ++i) {
        VorezSchedule schedule = window(u"s%1"_s.arg(i), QTime(9, 0), QTime(10, 0));
        // s0 gets 10 January and s5 gets the 5th, so the creation order is the reverse of the list
        // order and a hue given by list position would fail.
        schedule.createdAt = at(2025, 1, 10 - i, 9, 0); // listed youngest first
        schedules.append(schedule);
    }
    const QHash<QString, DeskScheduleHue> hues = DeskScheduleHue::assign(schedules);
    const QList<DeskScheduleHue> &palette = DeskScheduleHue::palette();
    EXPECT_EQ(hues.value(u"s5"_s), palette.at(0));
    EXPECT_EQ(hues.value(u"s4"_s), palette.at(1));
    EXPECT_EQ(hues.value(u"s1"_s), palette.at(4));
    EXPECT_EQ(hues.value(u"s0"_s), palette.at(0)); // the sixth created shares the first's hue
    // An id without an entry gets the first hue rather than an empty one.
    EXPECT_EQ(DeskScheduleHue::of(hues, u"missing"_s), palette.at(0));
}
