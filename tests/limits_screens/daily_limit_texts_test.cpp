/*
 * Checks the pure text and chart functions behind the daily limit screen, without a window or a
 * controller. Each test passes a budget, a status or a list of days and compares the returned
 * titles, bar fills, colours and tooltips. A shared limit of 180 minutes makes the expected
 * numbers easy to work out. Optional results matter here: an empty one means that there is nothing
 * to draw or suggest.
 */
#include "screens/limits/daily_limit_texts.h"
#include "widgets/accent.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

DailyBudget budgetOf(bool enabled, int limit)
{
    DailyBudget budget;
    budget.enabled = enabled;
    budget.limitMinutes = limit;
    return budget;
}

// Puts the minutes on consecutive days from that Monday, so seven values run from Monday to Sunday
// and index 2 is Wednesday.
QList<DayScreenTime> days(const QList<int> &minutes)
{
    // 2025-03-03 is a Monday.
    QList<DayScreenTime> history;
    for (qsizetype index = 0; index < minutes.size(); ++index)
        history.append({QDate(2025, 3, 3).addDays(index).toString(u"yyyy-MM-dd"_s), minutes.at(index)});
    return history;
}

TEST(DailyLimitTexts, TodayCardForEachCase)
{
    struct Case
    {
        bool enabled;
        DailyBudgetStatus status;
        QString title;
        QString body;
        std::optional<double> fill;
    };
    const QString offBody
        = u"Stellwick adds up the time in all your programs. Time away from the keyboard and mouse never counts."_s;
    // A status lists used minutes, extra minutes and whether the use could be read. With 130 used
    // and 10 extra, 180 + 10 - 130 = 60 minutes are left and the bar is filled to 130/190. A
    // budget that is off, or a status that was not read, has no fill.
    const QList<Case> cases{
        {false, {75, 0, true}, u"1 h 15 min so far today"_s, offBody, std::nullopt},
        {false, {}, u"One limit for your whole computer"_s, offBody, std::nullopt},
        {true, {130, 10, true}, u"1 h left today"_s, u"2 h 10 min used of 3 h, plus 10 min added."_s, 130.0 / 190},
        {true, {45, 0, true}, u"2 h 15 min left today"_s, u"45 min used of 3 h."_s, 0.25},
        {true, {}, u"3 h a day"_s, u"Today's time shows here once Stellwick can read it."_s, std::nullopt},
    };
    for (const Case &c : cases) {
        const DailyLimitTexts::Today today = DailyLimitTexts::today(budgetOf(c.enabled, 180), c.status, false);
        EXPECT_EQ(today.title, c.title);
        EXPECT_EQ(today.body, c.body);
        ASSERT_EQ(today.fill.has_value(), c.fill.has_value()) << c.title.toStdString();
        if (c.fill) {
            EXPECT_DOUBLE_EQ(*today.fill, *c.fill);
        }
    }
    EXPECT_EQ(DailyLimitTexts::today(budgetOf(false, 180), {}, true).body,
        u"Stellwick adds up the time in all your apps. Calls, camera and payment apps never count."_s);
}

TEST(DailyLimitTexts, BarTurnsAmberAtFourFifthsAndRedWhenUsedUp)
{
    // Both sides of the amber threshold: 143/180 is about 0.794 and stays white, while 144/180 is
    // exactly 0.8. Extra time raises the total, so 190 used of 180 + 10 leaves nothing and turns
    // red. 400 minutes still fills only to 1.0.
    const QList<std::tuple<DailyBudgetStatus, double, QRgb, QString>> cases{
        {{143, 0, true}, 143.0 / 180, 0xFFFFFFFF, u"37 min left today"_s},
        {{144, 0, true}, 0.8, Accent::amber, u"36 min left today"_s},
        {{190, 10, true}, 1.0, Accent::red, u"Used up for today"_s},
        {{400, 0, true}, 1.0, Accent::red, u"Used up for today"_s},
    };
    for (const auto &[status, fill, color, title] : cases) {
        const DailyLimitTexts::Today today = DailyLimitTexts::today(budgetOf(true, 180), status, false);
        // A missing fill becomes -1, which matches no case and so fails the check.
        EXPECT_DOUBLE_EQ(today.fill.value_or(-1), fill) << status.usedMinutes;
        EXPECT_EQ(today.barColor, color) << status.usedMinutes;
        EXPECT_EQ(today.title, title);
    }
}

TEST(DailyLimitTexts, WeekSummaryAndBars)
{
    // Zero days are not counted. Of the two others one is under 180 minutes, and their average is
    // (200 + 100) / 2 = 150 minutes.
    const QList<DayScreenTime> history = days({0, 200, 100, 0, 0, 0, 0});
    EXPECT_EQ(DailyLimitTexts::weekTitle(history), u"LAST 7 DAYS"_s);
    EXPECT_EQ(DailyLimitTexts::weekSummary(budgetOf(true, 180), history), u"Under 3 h on 1 of the last 2 days"_s);
    EXPECT_EQ(DailyLimitTexts::weekSummary(budgetOf(false, 180), history), u"About 2 h 30 min a day"_s);

    const QList<DailyLimitTexts::Bar> on = DailyLimitTexts::weekBars(budgetOf(true, 180), history);
    ASSERT_EQ(on.size(), 7);
    // A day without use keeps a thin stub of 0.02 with no colour of its own, so its place in the
    // week stays visible. The 200 minute day fills the height and 100 minutes gives 0.5.
    EXPECT_DOUBLE_EQ(on.at(0).height, 0.02);
    EXPECT_FALSE(on.at(0).color);
    EXPECT_EQ(on.at(0).tooltip, u"No data"_s);
    EXPECT_DOUBLE_EQ(on.at(1).height, 1.0);
    EXPECT_EQ(on.at(1).color, Accent::amber);
    EXPECT_EQ(on.at(1).tooltip, u"3 h 20 min"_s);
    EXPECT_DOUBLE_EQ(on.at(2).height, 0.5);
    EXPECT_EQ(on.at(2).color, Accent::green);
    QStringList letters;
    for (const DailyLimitTexts::Bar &bar : on)
        letters.append(bar.letter);
    EXPECT_EQ(letters, (QStringList{u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s}));

    // With the budget off there is no limit to compare with, so a used day is blue instead of
    // amber or green. Heights do not change.
    const QList<DailyLimitTexts::Bar> off = DailyLimitTexts::weekBars(budgetOf(false, 180), history);
    EXPECT_EQ(off.at(1).color, Accent::blue);
    EXPECT_DOUBLE_EQ(off.at(2).height, 0.5);
    // A date that cannot be parsed gives an empty letter, and the bar itself is still returned.
    EXPECT_TRUE(DailyLimitTexts::weekBars(budgetOf(true, 180), {{u"not a day"_s, 30}}).at(0).letter.isEmpty());
}

TEST(DailyLimitTexts, SuggestionOnlyWithCountedDays)
{
    EXPECT_EQ(DailyLimitTexts::suggestionText(days({200, 200})),
        u"Last week you averaged 3 h 20 min a day. Start a little under that, then lower it week by week."_s);
    // Suggestions land on the 15 minute steps of the screen. An average of 200 gives 165, and a
    // very low average of 10 is raised to the lowest limit, 15.
    EXPECT_EQ(DailyBudget::suggestFrom(days({200})), 165);
    EXPECT_EQ(DailyBudget::suggestFrom(days({10})), 15);
    EXPECT_FALSE(DailyLimitTexts::suggestionText(days({0, 0, 0})));
    EXPECT_FALSE(DailyLimitTexts::hasCountedDay(days({0, 0, 0})));
}

TEST(DailyLimitTexts, NeverCountedNamesTwoPaymentApps)
{
    // The desktop sentence leaves out payment apps even when a name is passed.
    EXPECT_EQ(DailyLimitTexts::neverCountedText(false, {u"Pay"_s}),
        u"Stellwick and your file manager, taskbar and settings always work and never count."_s);
    EXPECT_EQ(
        DailyLimitTexts::neverCountedText(true, {}), u"Calls, camera and payment apps always work and never count."_s);
    EXPECT_EQ(DailyLimitTexts::neverCountedText(true, {u"A"_s, u"B"_s, u"C"_s}),
        u"Calls, camera and payment apps like A and B always work and never count."_s);
}

} // namespace
