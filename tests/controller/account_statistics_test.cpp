/*
 * Checks the day, streak and week arithmetic over hand-made histories in a zone with daylight
 * saving. The progress_statistics functions are given the day to treat as today, while
 * WeekSummary::from() has no such argument and depends on the clock being set before it is called.
 * Entries sit right at midnights, clock changes and year ends, where counting in blocks of 24
 * hours would put them on the wrong day. The last test repeats the sums with numbers at the limits
 * of an int.
 */
#include "models/day_key.h"
#include "models/week_summary.h"
#include "state/progress_statistics.h"

#include "local_time_zone.h"
#include "test_environment.h"

#include <limits>

namespace {

namespace stats = progress_statistics;

// Builds a local time, so the instant it stands for depends on the zone the fixture has put in
// place.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The id is derived from the start, so sessions of one history need different starts to have
// different ids.
SessionRecord session(const QDateTime &start, int minutes, bool completed = true)
{
    return SessionRecord{.id = QStringLiteral("sess_%1").arg(start.toMSecsSinceEpoch()),
        .timestamp = start.toMSecsSinceEpoch(),
        .durationMinutes = minutes,
        .completed = completed};
}

CognitiveGameResult resultAt(const QDateTime &when)
{
    return CognitiveGameResult{.completedAt = PreciseDateTime::fromDateTime(when)};
}

// Statistics in a zone with daylight saving: Berlin moves its clocks on 2025-03-30 and 2025-10-26.
class AccountStatisticsTest : public TestEnvironment
{
protected:
    LocalTimeZone zone{"Europe/Berlin"};
};

// The array runs from six days ago at index 0 to today at index 6. For April 1 the window opens on
// March 26: its 5 minutes land at index 0, while March 25, April 2 and the uncompleted session
// drop out. Going back 6 x 24 hours from midnight on April 1 would reach 23:00 on March 25 and
// wrongly admit the 7 minutes of 23:59. In autumn the 25-hour October 26 has the opposite effect:
// 24 hours before its end is 01:00, which would push the 00:30 session back a day.
TEST_F(AccountStatisticsTest, LastSevenDaysCountCalendarDays)
{
    struct Case
    {
        const char *name;
        QDate today;
        QList<SessionRecord> history;
        std::array<int, 7> expected;
    };
    const QList<Case> cases = {
        {"after the spring change", QDate(2025, 4, 1),
            {session(at(2025, 3, 29, 23, 30), 10), session(at(2025, 3, 30, 0, 30), 20),
                session(at(2025, 3, 26, 0, 10), 5), session(at(2025, 3, 25, 23, 59), 7),
                session(at(2025, 4, 1, 0, 0), 3), session(at(2025, 4, 2, 9, 0), 9),
                session(at(2025, 3, 31, 9, 0), 11, false)},
            {5, 0, 0, 10, 20, 0, 3}},
        {"after the autumn change", QDate(2025, 10, 27),
            {session(at(2025, 10, 26, 0, 30), 4), session(at(2025, 10, 25, 23, 30), 6),
                session(at(2025, 10, 27, 23, 59), 1)},
            {0, 0, 0, 0, 6, 4, 1}},
        {"across the year end", QDate(2026, 1, 2),
            {session(at(2025, 12, 31, 23, 0), 25), session(at(2025, 12, 27, 0, 0), 15),
                session(at(2025, 12, 26, 23, 59), 8), session(at(2026, 1, 1, 0, 0), 30),
                session(at(2026, 1, 1, 8, 0), 5)},
            {15, 0, 0, 0, 25, 35, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stats::minutesLast7Days(c.history, c.today, std::nullopt), c.expected) << c.name;
}

// A list of exactly seven server values is merged with the local minutes by taking the larger
// value at each position. In the first case 100 beats the local 12, but 1 does not lower the local
// 40; 2.9 is cut to 2, and the string and the null count as 0. A list of six or eight, a string in
// its place or a bare array leaves the local minutes untouched.
TEST_F(AccountStatisticsTest, ServerDailyMinutesRaiseOnlyWhenSevenLong)
{
    const QList<SessionRecord> history = {session(at(2025, 4, 1, 9, 0), 40), session(at(2025, 3, 31, 9, 0), 12)};
    const std::array<int, 7> local = {0, 0, 0, 0, 0, 12, 40};
    struct Case
    {
        const char *weekly;
        std::array<int, 7> expected;
    };
    for (const Case &c : std::initializer_list<Case>{
             {R"({"dailyMinutes":[5,0,"x",2.9,null,100,1]})", {5, 0, 0, 2, 0, 100, 40}},
             {R"({"dailyMinutes":[9,9,9,9,9,9]})", local},
             {R"({"dailyMinutes":[9,9,9,9,9,9,9,9]})", local},
             {R"({"dailyMinutes":"7"})", local},
             {R"([1,2,3,4,5,6,7])", local},
         })
        EXPECT_EQ(stats::minutesLast7Days(history, QDate(2025, 4, 1), Json::parse(c.weekly)), c.expected) << c.weekly;
}

// March 30 has only 23 hours, so going back 24 hours from its end would start at 23:00 the evening
// before and add the 20 minutes of 23:59. The day is bounded at its start alone: the session of
// March 31 counts too, giving 10 + 5 + 7 = 22 minutes in 3 sessions. The uncompleted 40 minutes do
// not count.
TEST_F(AccountStatisticsTest, TodayStartsAtLocalMidnightOfAShortDay)
{
    const QList<SessionRecord> history
        = {session(at(2025, 3, 30, 0, 0), 10), session(at(2025, 3, 29, 23, 59), 20), session(at(2025, 3, 30, 4, 0), 5),
            session(at(2025, 3, 30, 5, 0), 40, false), session(at(2025, 3, 31, 8, 0), 7)};
    EXPECT_EQ(stats::minutesToday(history, QDate(2025, 3, 30)), 22);
    EXPECT_EQ(stats::sessionsToday(history, QDate(2025, 3, 30)), 3);
    EXPECT_EQ(stats::minutesToday({}, QDate(2025, 3, 30)), 0);
}

// Active days are the union of completed sessions, stored day keys and game results. The
// uncompleted session of December 29 adds no day, and neither do the keys that are not real dates,
// "soon" and February 30; two results on January 1 make one day.
TEST_F(AccountStatisticsTest, ActiveDaysStreaksAndWeekAcrossTheYearEnd)
{
    ProgressStats progress;
    progress.sessionHistory = {session(at(2025, 12, 30, 23, 50), 10), session(at(2025, 12, 31, 0, 10), 10),
        session(at(2025, 12, 29, 9, 0), 10, false)};
    progress.activeDayKeys = {QStringLiteral("2026-01-02"), QStringLiteral("2026-01-04"), QStringLiteral("soon"),
        QStringLiteral("2026-02-30")};
    const QList<CognitiveGameResult> results = {resultAt(at(2026, 1, 1, 0, 0)), resultAt(at(2026, 1, 1, 22, 0))};

    const QSet<QDate> days = stats::activeDays(progress, results);
    EXPECT_EQ(days,
        (QSet<QDate>{
            QDate(2025, 12, 30), QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2026, 1, 2), QDate(2026, 1, 4)}));
    // The run from December 30 to January 2 is 4 days long, and January 3 breaks it before January
    // 4.
    EXPECT_EQ(stats::bestStreakDays(days, 1), 4);
    EXPECT_EQ(stats::weekActivity(days, QDate(2026, 1, 2)),
        (std::array<bool, 7>{false, true, true, true, true, false, true}));
    // Weeks run from Monday to Sunday, so the Sunday and the Monday of one week must give the same
    // array, even with the year changing between them.
    EXPECT_EQ(stats::weekActivity(days, QDate(2026, 1, 4)), stats::weekActivity(days, QDate(2025, 12, 29)));
}

// The answer is the longest run of consecutive dates, or the displayed streak if that is larger:
// two days in a row with 6 displayed give 6. The days arrive in a QSet, which has no order, so a
// result must not depend on the order they are listed in here.
TEST_F(AccountStatisticsTest, BestStreakRuns)
{
    struct Case
    {
        const char *name;
        QList<QDate> days;
        int displayed;
        int expected;
    };
    const QList<Case> cases = {
        {"days 1, 2, 3 and 5", {QDate(2025, 5, 1), QDate(2025, 5, 2), QDate(2025, 5, 3), QDate(2025, 5, 5)}, 0, 3},
        {"raised to the displayed streak", {QDate(2025, 5, 1), QDate(2025, 5, 2)}, 6, 6},
        {"no days", {}, 0, 0},
        {"across a month end", {QDate(2025, 1, 31), QDate(2025, 2, 1), QDate(2025, 2, 2)}, 1, 3},
        {"across a leap day", {QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 3, 3)}, 0, 3},
        {"across the spring change", {QDate(2025, 3, 29), QDate(2025, 3, 30), QDate(2025, 3, 31)}, 0, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stats::bestStreakDays(QSet<QDate>(c.days.cbegin(), c.days.cend()), c.displayed), c.expected)
            << c.name;
}

TEST_F(AccountStatisticsTest, DisplayedStreak)
{
    // The flag lifts a streak of 0 to 1; without it 0 and 4 come back unchanged.
    EXPECT_EQ(stats::displayStreakDays(0, true), 1);
    EXPECT_EQ(stats::displayStreakDays(0, false), 0);
    EXPECT_EQ(stats::displayStreakDays(4, false), 4);
}

// This week runs from Monday, March 31, to today, and last week is cut at the same weekday, March
// 26, to keep the two comparable. Both take whole days: today's session at 23:00 and last
// Wednesday's at 12:00 count although the clock stands at 10:00. Entries of April 3 lie ahead of
// today and are left out.
TEST_F(AccountStatisticsTest, WeekSummaryAfterTheSpringChange)
{
    clock->set(at(2025, 4, 2, 10, 0)); // a Wednesday; the clocks moved on the Sunday before
    ProgressStats progress;
    progress.sessionHistory = {session(at(2025, 3, 31, 0, 0), 10), session(at(2025, 3, 30, 23, 59), 7),
        session(at(2025, 3, 26, 12, 0), 20), session(at(2025, 3, 27, 0, 0), 5), session(at(2025, 4, 2, 23, 0), 15),
        session(at(2025, 4, 1, 8, 0), 30, false), session(at(2025, 4, 3, 9, 0), 9)};
    progress.blockedByDay
        = {{QStringLiteral("2025-03-31"), 2}, {QStringLiteral("2025-04-02"), 3}, {QStringLiteral("2025-04-03"), 9},
            {QStringLiteral("2025-03-24"), 4}, {QStringLiteral("2025-03-26"), 1}, {QStringLiteral("2025-03-27"), 8}};
    progress.blockedAppsByDay[QStringLiteral("2025-03-30")].add(QStringLiteral("Other"), 50);
    progress.blockedAppsByDay[QStringLiteral("2025-03-31")].add(QStringLiteral("Game"), 2);
    progress.blockedAppsByDay[QStringLiteral("2025-04-01")].add(QStringLiteral("Chat"), 1);
    progress.blockedAppsByDay[QStringLiteral("2025-04-01")].add(QStringLiteral("Video"), 3);
    for (const char *name : {"Chat", "Mail", "News"})
        progress.blockedAppsByDay[QStringLiteral("2025-04-02")].add(QString::fromLatin1(name), 1);
    // The second result ends one millisecond before the week begins and the last starts tomorrow,
    // which leaves 2 games.
    const QList<CognitiveGameResult> results
        = {resultAt(at(2025, 3, 31, 0, 0)), resultAt(QDateTime(QDate(2025, 3, 30), QTime(23, 59, 59, 999))),
            resultAt(at(2025, 4, 2, 9, 0)), resultAt(at(2025, 4, 3, 0, 0))};

    const WeekSummary week = WeekSummary::from(results, progress);
    EXPECT_EQ(week.todayIndex, 2);
    EXPECT_EQ(week.minutesByDay, (std::array<int, 7>{10, 0, 15, 0, 0, 0, 0}));
    EXPECT_EQ(week.minutesThisWeek, 25);
    EXPECT_EQ(week.minutesLastWeekSoFar, 20);
    EXPECT_EQ(week.sessionsThisWeek, 2);
    EXPECT_EQ(week.gamesThisWeek, 2);
    EXPECT_EQ(week.blockedThisWeek, 5);
    EXPECT_EQ(week.blockedLastWeekSoFar, 5);
    // Chat adds up to 2 over two days and ties with Game, which was blocked on an earlier day and
    // comes first. Mail and News, at 1, do not fit in the list of three, and the 50 of "Other"
    // belong to last week's Sunday.
    EXPECT_EQ(week.topDistractions,
        (QList<std::pair<QString, int>>{
            {QStringLiteral("Video"), 3}, {QStringLiteral("Game"), 2}, {QStringLiteral("Chat"), 2}}));
}

// The week spans two years, so neither the year nor the week number alone can tell which days
// belong to it. Last week so far ends with December 25: 30 + 6 = 36 minutes, without the 50 of
// December 26. Blocked attempts follow the same cut, 2 + 1 = 3 this week against 6.
TEST_F(AccountStatisticsTest, WeekSummaryAcrossTheYearEnd)
{
    clock->set(at(2026, 1, 1, 8, 0)); // a Thursday; the week began on 2025-12-29
    ProgressStats progress;
    progress.sessionHistory = {session(at(2025, 12, 29, 0, 0), 12), session(at(2025, 12, 24, 18, 0), 30),
        session(at(2025, 12, 25, 23, 59), 6), session(at(2025, 12, 26, 0, 0), 50), session(at(2026, 1, 1, 7, 0), 8)};
    progress.blockedByDay = {{QStringLiteral("2025-12-31"), 2}, {QStringLiteral("2026-01-01"), 1},
        {QStringLiteral("2025-12-24"), 6}, {QStringLiteral("2025-12-26"), 4}};

    const WeekSummary week = WeekSummary::from({}, progress);
    EXPECT_EQ(week.todayIndex, 3);
    EXPECT_EQ(week.minutesByDay, (std::array<int, 7>{12, 0, 0, 8, 0, 0, 0}));
    EXPECT_EQ(week.minutesLastWeekSoFar, 36);
    EXPECT_EQ(week.sessionsThisWeek, 2);
    EXPECT_EQ(week.blockedThisWeek, 3);
    EXPECT_EQ(week.blockedLastWeekSoFar, 6);
    EXPECT_TRUE(week.topDistractions.isEmpty());
}

} // namespace

namespace {

constexpr int most = std::numeric_limits<int>::max();
constexpr int least = std::numeric_limits<int>::min();

// Stored numbers reach the limits of an int: their sums are taken in 64 bits, so the terms' order
// does not matter, and end within the limits instead of wrapping.
TEST_F(AccountStatisticsTest, SumsOfStoredNumbersStopAtTheLimits)
{
    clock->set(at(2025, 4, 2, 10, 0)); // a Wednesday
    struct Case
    {
        const char *name;
        QList<int> terms;
        int sum;
    };
    // Clamping must wait until the whole sum is known. With two tops and one bottom, clamping
    // after each step would give most + least = -1, whereas the true sum is most - 1.
    const QList<Case> cases = {
        {"two at the top", {most, most}, most},
        {"many at the top", QList<int>(1000, most), most},
        {"two at the bottom", {least, least}, least},
        {"past the top and back", {most, most, least}, most - 1},
        {"back first", {least, most, most}, most - 1},
        {"within", {most - 2, 1, 1}, most},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressStats progress;
        // Starts a second apart keep the ids distinct, and even 1000 of them span under 17
        // minutes, so they stay within one day.
        for (qsizetype i = 0; i < c.terms.size(); ++i) {
            const int term = c.terms[i];
            // Today, and the same weekday of last week, a second apart.
            progress.sessionHistory.append(session(at(2025, 4, 2, 0, 0).addSecs(i), term));
            progress.sessionHistory.append(session(at(2025, 3, 26, 0, 0).addSecs(i), term));
            // The first three terms a day each (of the sums above, all add up to the same): the
            // week's blocked attempts, last week's, and one program's count across the week.
            if (i < 3) {
                // Three days are the most that can be used: the clock stands on a Wednesday, so
                // Monday to Wednesday count in both weeks and a fourth day would be left out.
                const QDate day = QDate(2025, 3, 31).addDays(i);
                progress.blockedByDay.insert(dayKey(day), term);
                progress.blockedByDay.insert(dayKey(day.addDays(-7)), term);
                progress.blockedAppsByDay[dayKey(day)].add(QStringLiteral("Game"), term);
            }
        }

        EXPECT_EQ(stats::minutesToday(progress.sessionHistory, QDate(2025, 4, 2)), c.sum);
        // The copies of March 26 lie one day before this window, which opens on March 27, so index
        // 0 stays 0.
        EXPECT_EQ(stats::minutesLast7Days(progress.sessionHistory, QDate(2025, 4, 2), std::nullopt),
            (std::array<int, 7>{0, 0, 0, 0, 0, 0, c.sum}));
        const WeekSummary week = WeekSummary::from({}, progress);
        EXPECT_EQ(week.minutesByDay, (std::array<int, 7>{0, 0, c.sum, 0, 0, 0, 0}));
        EXPECT_EQ(week.minutesThisWeek, c.sum);
        EXPECT_EQ(week.minutesLastWeekSoFar, c.sum);
        EXPECT_EQ(week.blockedThisWeek, c.sum);
        EXPECT_EQ(week.blockedLastWeekSoFar, c.sum);
        EXPECT_EQ(week.topDistractions, (QList<std::pair<QString, int>>{{QStringLiteral("Game"), c.sum}}));
    }
}

} // namespace
