/*
 * Checks the arithmetic that turns schedules into blocks on a Monday-to-Sunday grid. Schedules go
 * into segments() with the week's Monday and the first hour shown, and come out as pieces per day,
 * cut at midnight and given lanes where they overlap. columnWidth() and blockRect() then turn a
 * piece into a rectangle, so a change in the cutting or the lanes also shows in the placement
 * tests. Further cases cover the weeks of the clock changes, skipped occurrences and the delay to
 * the next minute tick.
 */
#include "desktop/schedule/desk_schedule_geometry.h"
#include "desktop/schedule/desk_schedule_texts.h"
#include "schedule_screens_fixture.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QDate geometryMonday(2025, 3, 3);

// One line per segment: day, minutes, kind, lane/lanes and the second line of its block.
QStringList describe(const QList<DeskScheduleSegment> &segments)
{
    QStringList out;
    for (const DeskScheduleSegment &s : segments) {
        // A 9 to 11 window on Monday gives "0 540-660 0/1 9 – 11 AM", with times in minutes since
        // midnight. The continuation flag is asked first, so a piece carried over from the day
        // before reads "cont" whatever its crossing flag says.
        out.append(u"%1 %2-%3%4 %5/%6 %7"_s.arg(s.dayIndex)
                       .arg(s.startMinute)
                       .arg(s.endMinute)
                       .arg(s.isContinuation       ? u" cont"_s
                               : s.crossesMidnight ? u" cross"_s
                                                   : u""_s)
                       .arg(s.lane)
                       .arg(s.laneCount)
                       .arg(DeskScheduleTexts::blockTimes(s)));
    }
    return out;
}

} // namespace

class DeskScheduleGeometryTest : public ScheduleScreensTest
{
};

TEST_F(DeskScheduleGeometryTest, FirstHourAndGridHeight)
{
    EXPECT_EQ(DeskScheduleGeometry::firstHour({}), 6);
    // A window at 9 doesn't move the top of the grid down: 6 is the latest first hour, and an
    // earlier window can only lower it. The 4:30 start below is rounded down to the full hour, 4.
    EXPECT_EQ(DeskScheduleGeometry::firstHour({window(u"a"_s, QTime(9, 0), QTime(11, 0))}), 6);
    const int early = DeskScheduleGeometry::firstHour(
        {window(u"a"_s, QTime(9, 0), QTime(11, 0)), window(u"b"_s, QTime(4, 30), QTime(5, 0))});
    EXPECT_EQ(early, 4);
    // An hour is 34 high, so a grid from 6 to 24 has 18 × 34 = 612.
    EXPECT_EQ(DeskScheduleGeometry::gridHeight(6), 612);
    EXPECT_EQ(DeskScheduleGeometry::gridHeight(early), 20 * 34);
}

TEST_F(DeskScheduleGeometryTest, WeekStartsAndDaysByCalendar)
{
    // Weeks begin on Monday, so Sunday 9 March still belongs to the 3rd. 1 January 2026 is a
    // Thursday in the week of 29 December, and one week back from there is the 22nd.
    const struct
    {
        QDate today;
        int offset;
        QDate monday;
    } cases[] = {
        {QDate(2025, 3, 3), 0, QDate(2025, 3, 3)},
        {QDate(2025, 3, 9), 0, QDate(2025, 3, 3)},
        {QDate(2025, 3, 5), 1, QDate(2025, 3, 10)},
        {QDate(2025, 3, 31), -1, QDate(2025, 3, 24)},
        {QDate(2026, 1, 1), -1, QDate(2025, 12, 22)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeskScheduleGeometry::weekStart(c.today, c.offset), c.monday)
            << c.today.toString(Qt::ISODate).toStdString();
    // The week of the spring change still has seven dates, one per column.
    const QList<QDate> days = DeskScheduleGeometry::weekDays(QDate(2025, 3, 24));
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.last(), QDate(2025, 3, 30));
}

TEST_F(DeskScheduleGeometryTest, SegmentsAcrossMidnightAndWindowEdges)
{
    // Expected lines are in the form describe() writes, with the first hour at 6, minute 360. A
    // night from 22:00 to 7:00 gives 1320-1440 on its own day and 360-420 on the next, the part
    // before 6 being cut off. Ending at 5:00, its second piece lies wholly above the grid and
    // disappears. An end of 0:00 counts as minute 1440 of the same day. From 9:00 to 9:00 is 24
    // hours, so Monday also gets a tail from the Sunday before.
    const struct
    {
        const char *what;
        VorezSchedule schedule;
        QStringList expected;
    } cases[] = {
        {"weekday morning", window(u"a"_s, QTime(9, 0), QTime(11, 0), ScheduleRepeat::weekdays),
            {u"0 540-660 0/1 9 \u2013 11 AM"_s, u"1 540-660 0/1 9 \u2013 11 AM"_s, u"2 540-660 0/1 9 \u2013 11 AM"_s,
                u"3 540-660 0/1 9 \u2013 11 AM"_s, u"4 540-660 0/1 9 \u2013 11 AM"_s}},
        // Monday's morning piece comes from the Sunday before; the shown Sunday's night adds
        // nothing beyond the week; nothing between midnight and the first hour.
        {"overnight", window(u"a"_s, QTime(22, 0), QTime(7, 0)),
            {u"0 360-420 cont 0/1 until 7 AM"_s, u"0 1320-1440 cross 0/1 to 7 AM"_s, u"1 360-420 cont 0/1 until 7 AM"_s,
                u"1 1320-1440 cross 0/1 to 7 AM"_s, u"2 360-420 cont 0/1 until 7 AM"_s,
                u"2 1320-1440 cross 0/1 to 7 AM"_s, u"3 360-420 cont 0/1 until 7 AM"_s,
                u"3 1320-1440 cross 0/1 to 7 AM"_s, u"4 360-420 cont 0/1 until 7 AM"_s,
                u"4 1320-1440 cross 0/1 to 7 AM"_s, u"5 360-420 cont 0/1 until 7 AM"_s,
                u"5 1320-1440 cross 0/1 to 7 AM"_s, u"6 360-420 cont 0/1 until 7 AM"_s,
                u"6 1320-1440 cross 0/1 to 7 AM"_s}},
        {"overnight ending before the first hour", window(u"a"_s, QTime(22, 0), QTime(5, 0), ScheduleRepeat::weekends),
            {u"5 1320-1440 cross 0/1 to 5 AM"_s, u"6 1320-1440 cross 0/1 to 5 AM"_s}},
        {"to midnight is no crossing", window(u"a"_s, QTime(22, 0), QTime(0, 0), ScheduleRepeat::weekends),
            {u"5 1320-1440 0/1 10 PM \u2013 12 AM"_s, u"6 1320-1440 0/1 10 PM \u2013 12 AM"_s}},
        {"equal times last a day", window(u"a"_s, QTime(9, 0), QTime(9, 0), ScheduleRepeat::weekends),
            {u"0 360-540 cont 0/1 until 9 AM"_s, u"5 540-1440 cross 0/1 to 9 AM"_s, u"6 360-540 cont 0/1 until 9 AM"_s,
                u"6 540-1440 cross 0/1 to 9 AM"_s}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(describe(DeskScheduleGeometry::segments({c.schedule}, geometryMonday, 6)), c.expected) << c.what;
    }
}

TEST_F(DeskScheduleGeometryTest, OnceDateShowsOnlyInItsWeek)
{
    VorezSchedule once = window(u"a"_s, QTime(23, 0), QTime(1, 0), ScheduleRepeat::once);
    once.onceDate = at(2025, 3, 9, 0, 0); // the Sunday: its after-midnight piece is past the week
    EXPECT_EQ(describe(DeskScheduleGeometry::segments({once}, geometryMonday, 6)),
        QStringList{u"6 1380-1440 cross 0/1 to 1 AM"_s});
    // The following week holds the tail from 0:00 to 1:00 on its Monday. The first hour has to be
    // 0 here, since a grid from 6 would cut that piece away.
    EXPECT_TRUE(DeskScheduleGeometry::segments({once}, QDate(2025, 3, 10), 0).size() == 1);
    EXPECT_TRUE(DeskScheduleGeometry::segments({once}, QDate(2025, 3, 17), 0).isEmpty());
}

TEST_F(DeskScheduleGeometryTest, LanesShareOnlyWhatOverlaps)
{
    const QList<VorezSchedule> schedules{window(u"a"_s, QTime(9, 0), QTime(10, 0), ScheduleRepeat::custom),
        window(u"b"_s, QTime(9, 30), QTime(11, 0), ScheduleRepeat::custom),
        window(u"c"_s, QTime(11, 0), QTime(12, 0), ScheduleRepeat::custom),
        window(u"d"_s, QTime(14, 0), QTime(14, 10), ScheduleRepeat::custom),
        window(u"e"_s, QTime(14, 20), QTime(15, 0), ScheduleRepeat::custom)};
    QList<VorezSchedule> mondays = schedules;
    for (VorezSchedule &schedule : mondays)
        schedule.customDays = {true, false, false, false, false, false, false};
    const QList<DeskScheduleSegment> segments = DeskScheduleGeometry::segments(mondays, geometryMonday, 6);
    // The 10-minute window's visual end is 14:31.76, so 14:20 needs a second lane.
    EXPECT_EQ(describe(segments),
        (QStringList{u"0 540-600 0/2 9 \u2013 10 AM"_s, u"0 570-660 1/2 9:30 \u2013 11 AM"_s,
            u"0 660-720 0/1 11 AM \u2013 12 PM"_s, u"0 840-850 0/2 2 \u2013 2:10 PM"_s,
            u"0 860-900 1/2 2:20 \u2013 3 PM"_s}));

    // The width left after 56 at the left edge and six gaps of 4 is divided by seven: (780 - 80) /
    // 7 = 100.
    const double width = DeskScheduleGeometry::columnWidth(56 + 24 + 7 * 100);
    EXPECT_EQ(width, 100);
    // 9:00 is three hours below 6, so the top is 3 × 34 + 1 = 103, and one hour gives a height of
    // 34 - 2 = 32. Two lanes halve the column to 50; a lane with a neighbour to its right gives up
    // 2 of that, the last lane keeps it whole.
    EXPECT_EQ(DeskScheduleGeometry::blockRect(segments.at(0), width, 6), (DeskScheduleBlockRect{56, 103, 48, 32}));
    EXPECT_EQ(DeskScheduleGeometry::blockRect(segments.at(1), width, 6), (DeskScheduleBlockRect{106, 120, 50, 49}));
    EXPECT_EQ(DeskScheduleGeometry::blockRect(segments.at(2), width, 6), (DeskScheduleBlockRect{56, 171, 100, 32}));
    // Ten minutes would be under 6 high; 18 is the least a block gets. At 34 an hour that covers
    // 18 / 34 × 60 = 31.76 minutes, which is the visual end the lanes are worked out with.
    EXPECT_EQ(DeskScheduleGeometry::blockRect(segments.at(3), width, 6).height, 18);
}

TEST_F(DeskScheduleGeometryTest, BlockPlacementAtTheEdges)
{
    const QList<DeskScheduleSegment> morning = DeskScheduleGeometry::segments(
        {window(u"a"_s, QTime(9, 0), QTime(11, 0), ScheduleRepeat::weekdays)}, geometryMonday, 6);
    const DeskScheduleBlockRect monday = DeskScheduleGeometry::blockRect(morning.first(), 100, 6);
    EXPECT_EQ(monday.top, 103);
    EXPECT_EQ(monday.height, 66);
    // A column and its gap make 104, so the third day, Wednesday, starts at 2 × 104 + 56 = 264.
    EXPECT_EQ(DeskScheduleGeometry::blockRect(morning.at(2), 100, 6).left, 2 * 104 + 56);

    // A 10-minute window at 23:50 is lifted so its 18-high block ends at the grid's bottom.
    const QList<DeskScheduleSegment> late = DeskScheduleGeometry::segments(
        {window(u"a"_s, QTime(23, 50), QTime(0, 0), ScheduleRepeat::weekdays)}, geometryMonday, 6);
    // Unlifted, the top would be about 607 and the block would run past 612; 612 - 18 gives 594.
    EXPECT_EQ(DeskScheduleGeometry::blockRect(late.first(), 100, 6), (DeskScheduleBlockRect{56, 594, 100, 18}));

    // 80 is just what the left edge and the gaps use up. With less room the width stays at 0
    // instead of turning negative.
    for (const double available : {80.0, 40.0, 0.0}) {
        const double width = DeskScheduleGeometry::columnWidth(available);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(DeskScheduleGeometry::blockRect(morning.first(), width, 6).width, 0);
    }
}

TEST_F(DeskScheduleGeometryTest, HundredOverlappingWindowsShareOneColumn)
{
    QList<VorezSchedule> schedules;
    for (int i = 0; i < 100; ++i) {
        VorezSchedule schedule = window(u"s%1"_s.arg(i), QTime(9, 0), QTime(10, 0), ScheduleRepeat::custom);
        schedule.customDays = {false, false, true, false, false, false, false};
        schedules.append(schedule);
    }
    const QList<DeskScheduleSegment> segments = DeskScheduleGeometry::segments(schedules, geometryMonday, 6);
    ASSERT_EQ(segments.size(), 100);
    for (int i = 0; i < 100; ++i) {
        // With equal times the lanes follow the order of the list.
        EXPECT_EQ(segments.at(i).lane, i);
        EXPECT_EQ(segments.at(i).laneCount, 100);
    }
    const DeskScheduleBlockRect last = DeskScheduleGeometry::blockRect(segments.last(), 700, 6);
    // A lane is 700 / 100 = 7 wide, so the last one starts 99 lanes into Wednesday's column. It
    // keeps its 7, while the first gives up 2 and is 5 wide.
    EXPECT_DOUBLE_EQ(last.left, 2 * 704 + 56 + 99 * 7.0);
    EXPECT_DOUBLE_EQ(last.width, 7);
    EXPECT_DOUBLE_EQ(DeskScheduleGeometry::blockRect(segments.first(), 700, 6).width, 5);
}

TEST_F(DeskScheduleGeometryTest, WeeksOfBothClockChanges)
{
    // The Sundays ending these weeks, 30 March and 26 October, are the days the clocks change.
    // Blocks are placed by wall-clock minutes, so 2:30 stays at minute 150 on them too.
    for (const QDate &monday : {QDate(2025, 3, 24), QDate(2025, 10, 20)}) {
        VorezSchedule night = window(u"a"_s, QTime(2, 30), QTime(3, 30));
        const QList<DeskScheduleSegment> segments = DeskScheduleGeometry::segments({night}, monday, 2);
        ASSERT_EQ(segments.size(), 7) << monday.toString(Qt::ISODate).toStdString();
        for (int day = 0; day < 7; ++day) {
            EXPECT_EQ(segments.at(day).dayIndex, day);
            EXPECT_EQ(segments.at(day).startMinute, 150);
            EXPECT_EQ(segments.at(day).occurrenceStart.date(), monday.addDays(day));
        }
    }
    // 02:30 does not exist on 30 March: that occurrence starts when the gap ends.
    const QList<DeskScheduleSegment> spring
        = DeskScheduleGeometry::segments({window(u"a"_s, QTime(2, 30), QTime(3, 30))}, QDate(2025, 3, 24), 2);
    EXPECT_TRUE(spring.last().occurrenceStart.isValid());
    EXPECT_EQ(spring.last().occurrenceStart.time(), QTime(3, 0));
}

TEST_F(DeskScheduleGeometryTest, SkippedOccurrenceOnlyOnItsDay)
{
    VorezSchedule schedule = window(u"a"_s, QTime(9, 0), QTime(11, 0), ScheduleRepeat::weekdays);
    // A skip is stored as the start of one occurrence in epoch milliseconds. This one is Tuesday
    // 9:00, so only the segment with day index 1 turns off.
    schedule.skippedFireAt = at(2025, 3, 4, 9, 0).toMSecsSinceEpoch();
    const QList<DeskScheduleSegment> segments = DeskScheduleGeometry::segments({schedule}, geometryMonday, 6);
    QList<bool> on;
    for (const DeskScheduleSegment &segment : segments)
        on.append(segment.on());
    EXPECT_EQ(on, (QList<bool>{true, false, true, true, true}));
    EXPECT_EQ(DeskScheduleTexts::blockTitle(segments.at(1)), u"a \u00b7 skipped"_s);
    schedule.isEnabled = false;
    EXPECT_EQ(DeskScheduleTexts::blockTitle(DeskScheduleGeometry::segments({schedule}, geometryMonday, 6).at(0)),
        u"a \u00b7 off"_s);
}

TEST_F(DeskScheduleGeometryTest, MinuteTickFromEpochMilliseconds)
{
    // The delay is the time left in the current minute plus 50 ms, which puts the tick just past
    // the turn. Exactly on a minute the wait is a whole one, 60,000 + 50. On 30 March the wall
    // clock jumps from 1:59 to 3:00, but epoch time runs on, so 1:59:40 still has 20 seconds to
    // go.
    const struct
    {
        QDateTime now;
        qint64 delay;
    } cases[] = {
        {at(2025, 3, 3, 8, 15), 60'050},
        {at(2025, 3, 3, 8, 59, 59), 1'050},
        {at(2025, 3, 3, 23, 59, 30), 30'050},
        {at(2025, 3, 30, 1, 59, 40), 20'050},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeskScheduleGeometry::minuteTickDelayMs(c.now.toMSecsSinceEpoch()), c.delay)
            << c.now.toString().toStdString();
}
