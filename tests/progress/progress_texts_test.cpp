/*
 * Checks the calculations and wording behind the progress charts without making a widget. The
 * fixture fixes the zone and locale, because dates, weekday names and clock times depend on both.
 * Scale and text functions are run through tables of inputs chosen at their edges. The last test
 * builds whole week layouts, which bring the scale, the day labels and the spoken texts together.
 */
#include "desktop/progress/chart_scale.h"
#include "desktop/progress/progress_texts.h"
#include "desktop/progress/week_chart_layout.h"
#include "local_time_zone.h"
#include "platform/clock_format.h"

#include <climits>
#include <gtest/gtest.h>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Local times in Berlin, whose clocks went forward on 2025-03-30.
class ProgressTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the clock format is reset, so that times come out in the AM and PM style the
        // tests expect.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ClockFormat::resetForTests();
    }

    static QDateTime at(int year, int month, int day, int hour, int minute)
    {
        // With no zone given, Qt takes these as local times, so they follow the Berlin zone below.
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

    // A member is built before SetUp and the test body, so the zone is in force for every date
    // they make.
    LocalTimeZone berlin{"Europe/Berlin"};
};

TEST_F(ProgressTextsTest, ScaleStepsTopAndAtMostThreeTicks)
{
    struct Case
    {
        int max;
        double top;
        QList<int> ticks;
    };
    // The top is 1.15 times the maximum, and 60 stands in for a maximum of zero or less: 69. For
    // 10 that would be 11.5, so the top rises to 15 to hold its one tick. At 2504 the top of
    // 2879.6 lies just under a fourth tick at 2880; at 2505 it would fit, yet three remain the
    // limit.
    for (const Case &c :
        {Case{0, 69, {30, 60}}, Case{-3, 69, {30, 60}}, Case{10, 15, {15}}, Case{50, 57.5, {30}}, Case{90, 103.5, {60}},
            Case{100, 115, {60}}, Case{1440, 1656, {720, 1440}}, Case{2504, 2879.6, {720, 1440, 2160}},
            Case{2505, 2880.75, {720, 1440, 2160}}, Case{INT_MAX, INT_MAX * 1.15, {720, 1440, 2160}}}) {
        const ChartScale scale = ChartScale::forMax(c.max);
        EXPECT_DOUBLE_EQ(scale.top, c.top) << c.max;
        EXPECT_EQ(scale.ticks, c.ticks) << c.max;
    }
}

TEST_F(ProgressTextsTest, CountsDurationsAndTicks)
{
    using namespace DeskProgressTexts;
    for (const auto &[n, text] : {std::pair{0, u"0 days"_s}, {1, u"1 day"_s}, {12, u"12 days"_s}})
        EXPECT_EQ(days(n), text);
    // Zero and below read as "none", and each unit takes its own singular: 121 gives "2 hours 1
    // minute".
    for (const auto &[m, text] : {std::pair{-1, u"none"_s}, {0, u"none"_s}, {1, u"1 minute"_s}, {59, u"59 minutes"_s},
             {60, u"1 hour"_s}, {65, u"1 hour 5 minutes"_s}, {121, u"2 hours 1 minute"_s}})
        EXPECT_EQ(spokenMinutes(m), text) << m;
    for (const auto &[m, text] :
        {std::pair{0, u"0"_s}, {30, u"30m"_s}, {60, u"1h"_s}, {90, u"1.5h"_s}, {720, u"12h"_s}, {2160, u"36h"_s}})
        EXPECT_EQ(tickLabel(m), text) << m;
    for (const auto &[m, text] :
        {std::pair{0, u"0 min"_s}, {59, u"59 min"_s}, {60, u"1 hr"_s}, {125, u"2 hr 5 min"_s}, {600, u"10 hr"_s}})
        EXPECT_EQ(length(m), text) << m;
    EXPECT_EQ(spokenDate(QDate(2025, 3, 3)), u"Monday 3 March"_s);
    EXPECT_EQ(shortDate(QDate(2025, 3, 30)), u"Sun 30 Mar"_s);
}

TEST_F(ProgressTextsTest, WhenCountsCalendarDaysAcrossTheClockChange)
{
    struct Case
    {
        QDateTime start;
        QDateTime now;
        QString text;
    };
    // Whole dates are counted, not hours. Six days back (25 March from the 31st) still reads as a
    // weekday; seven would repeat today's weekday name, so the date is shown, as it is for a
    // future start. The year is added only to a date from another year: 28 December is "Sat" on 2
    // January but "28 Dec 2024" on the 6th.
    for (const Case &c : {
             Case{at(2025, 3, 3, 9, 5), at(2025, 3, 3, 23, 0), u"Today, 9:05 AM"_s},
             Case{at(2025, 3, 2, 23, 30), at(2025, 3, 3, 0, 10), u"Yesterday, 11:30 PM"_s},
             // 23 hours lie between these midnights.
             Case{at(2025, 3, 30, 0, 10), at(2025, 3, 31, 0, 5), u"Yesterday, 12:10 AM"_s},
             Case{at(2025, 3, 29, 23, 30), at(2025, 3, 31, 0, 10), u"Sat, 11:30 PM"_s},
             Case{at(2025, 3, 25, 8, 0), at(2025, 3, 31, 9, 0), u"Tue, 8:00 AM"_s},
             Case{at(2025, 3, 24, 8, 0), at(2025, 3, 31, 9, 0), u"24 Mar, 8:00 AM"_s},
             Case{at(2025, 4, 2, 8, 0), at(2025, 3, 31, 9, 0), u"2 Apr, 8:00 AM"_s},
             Case{at(2024, 12, 28, 18, 45), at(2025, 1, 2, 9, 0), u"Sat, 6:45 PM"_s},
             Case{at(2024, 12, 28, 18, 45), at(2025, 1, 6, 9, 0), u"28 Dec 2024, 6:45 PM"_s},
         }) {
        EXPECT_EQ(DeskProgressTexts::when(c.start.toMSecsSinceEpoch(), c.now), c.text) << c.text.toStdString();
    }
}

TEST_F(ProgressTextsTest, ActivityDeviceAndTrends)
{
    using namespace DeskProgressTexts;
    EXPECT_EQ(activity(std::nullopt), u"Deep Vorez"_s);
    // A topic of spaces alone counts as no topic.
    EXPECT_EQ(activity(u"   "_s), u"Deep Vorez"_s);
    EXPECT_EQ(activity(u" Reading "_s), u"Reading"_s);
    // Names match by exact case, so "Windows" is as unknown as "ios".
    for (const auto &[platform, text] : {std::pair{std::optional(u"windows"_s), u"Windows"_s}, {u"macos"_s, u"Mac"_s},
             {u"linux"_s, u"Linux"_s}, {u"android"_s, u"Phone"_s}, {u"extension"_s, u"Chrome"_s},
             {u"Windows"_s, u"Not recorded"_s}, {u"ios"_s, u"Not recorded"_s}, {std::nullopt, u"Not recorded"_s}})
        EXPECT_EQ(device(platform), text);
    // Changes smaller than 5 are hidden, and the test comes before rounding: 4.9 would round to 5
    // but shows nothing. From there on the nearest whole number is shown.
    for (const auto &[trend, shown] : {std::pair{std::optional(4.9), std::optional<int>()}, {-4.9, std::nullopt},
             {-5.0, -5}, {5.4, 5}, {-12.6, -13}, {std::nullopt, std::nullopt}})
        EXPECT_EQ(shownTrend(trend), shown);
    EXPECT_EQ(trendText(5), u"+5"_s);
    EXPECT_EQ(trendText(-5), u"-5"_s);
    EXPECT_EQ(meterLabel(u"Memory"_s, 640, -5, true), u"Memory, 640 out of 1000, down 5 on last week, lowest"_s);
    EXPECT_EQ(meterLabel(u"Speed"_s, std::nullopt, 7, false), u"Speed, not played yet, up 7 on last week"_s);
    // Both edges fit tiles 170 wide with gaps of 12: four need 716 and two need 352. A row of
    // three is never used, so 715 drops straight to two.
    for (const auto &[width, perRow] : {std::pair{1200, 4}, {716, 4}, {715, 2}, {352, 2}, {351, 1}, {0, 1}})
        EXPECT_EQ(tilesPerRow(width), perRow) << width;
}

TEST_F(ProgressTextsTest, ChartColumnsPeakAndSpokenSummary)
{
    // Tuesday after the clock change: the columns are calendar days, the short Sunday included.
    const QDateTime now = at(2025, 4, 1, 0, 30);
    const WeekChartLayout layout = WeekChartLayout::of({0, 600, 1, 0, 600, 0, 45}, now);
    ASSERT_EQ(layout.columns.size(), 7);
    EXPECT_EQ(layout.columns[0].date, QDate(2025, 3, 26));
    EXPECT_EQ(layout.columns[5].date, QDate(2025, 3, 31));
    EXPECT_EQ(layout.columns[4].dayLabel, u"Sun"_s);
    EXPECT_EQ(layout.columns[6].dayLabel, u"Today"_s);
    // Index 1 also holds 600; on a tie the later day is the peak.
    EXPECT_EQ(layout.peak, 4);
    // One minute would come to a third of a pixel, so it is raised to 2 to be seen, while a day
    // with nothing stays at 0.
    EXPECT_DOUBLE_EQ(layout.columns[2].barHeight, 2);
    EXPECT_DOUBLE_EQ(layout.columns[3].barHeight, 0);
    // The maximum of 600 gives a top of 690, and the plot is 230 high, so this bar is 200.
    EXPECT_DOUBLE_EQ(layout.columns[4].barHeight, 600 / 690.0 * 230);
    QList<bool> values;
    for (const WeekChartLayout::Column &column : layout.columns)
        values.append(column.showsValue);
    // Only the peak and today carry a figure; the equal 600 at index 1 does not.
    EXPECT_EQ(values, (QList<bool>{false, false, false, false, true, false, true}));
    EXPECT_EQ(layout.spokenSummary(),
        u"Vorez time, last 7 days. Wednesday 26 March: none. Thursday 27 March: 10 hours. Friday 28 March: 1 minute. "
        "Saturday 29 March: none. Sunday 30 March: 10 hours. Monday 31 March: none. Today: 45 minutes. "
        "Most on Sunday 30 March."_s);
    EXPECT_EQ(layout.tooltip(4), u"Sun 30 Mar · 10h"_s);
    EXPECT_EQ(layout.tooltip(6), u"Today · 45m"_s);
    EXPECT_DOUBLE_EQ(layout.barWidth(600), 28);
    EXPECT_DOUBLE_EQ(layout.barWidth(320), 20);

    const WeekChartLayout today = WeekChartLayout::of({30, 0, 0, 0, 0, 0, 30}, now);
    EXPECT_EQ(today.peak, 6);
    EXPECT_TRUE(today.spokenSummary().endsWith(u"Most on today."_s));

    const WeekChartLayout empty = WeekChartLayout::of({0, 0, 0, 0, 0, 0, 0}, now);
    // With no minutes at all no day is the peak, and the scale falls back to the ticks of a
    // 60-minute maximum.
    EXPECT_EQ(empty.peak, std::nullopt);
    EXPECT_EQ(empty.scale.ticks, (QList<int>{30, 60}));
    EXPECT_EQ(empty.spokenSummary(), u"Vorez time, last 7 days: none yet."_s);
}

} // namespace
