/*
 * Checks the readers and the arithmetic behind a daily screen-time limit and per-app limits. The
 * reader tests parse stored JSON, build the record and compare its written text, so one comparison
 * covers both directions, including key order. The budget tests then work on plain minute counts
 * and need no clock or stored state.
 */
#include "models/daily_budget.h"
#include "models/daily_budget_status.h"
#include "models/gate_stats.h"
#include "models/gated_app.h"
#include "models/record_format_error.h"

#include <gtest/gtest.h>

namespace {

// Every entry carries the same date, so the expected averages rest on the minutes alone.
QList<DayScreenTime> daysOf(std::initializer_list<int> minutes)
{
    QList<DayScreenTime> out;
    for (int m : minutes)
        out.append(DayScreenTime{.day = QStringLiteral("2025-03-01"), .minutes = m});
    return out;
}

TEST(DailyBudget, ReaderNormalises)
{
    // The limit is cut to whole minutes and held within 15 to 960: 1000 reads as 960, 5 as 15 and
    // 90.9 as 90. A limit that is not a number gives the default 180 instead of being converted,
    // and flags must be real booleans, so "yes" and 1 read as false. The package list drops empty,
    // repeated and non-text entries but keeps first-seen order.
    const struct
    {
        const char *stored;
        const char *read;
    } cases[] = {
        {R"({"limitMinutes":1000,"allowedPackages":["a.exe","","a.exe",5,"b.exe"]})",
            R"({"enabled":false,"limitMinutes":960,"allowedPackages":["a.exe","b.exe"],"strict":false})"},
        {R"({"enabled":"yes","strict":1})",
            R"({"enabled":false,"limitMinutes":180,"allowedPackages":[],"strict":false})"},
        {R"({"enabled":true,"strict":true,"limitMinutes":90.9,"allowedPackages":"a.exe"})",
            R"({"enabled":true,"limitMinutes":90,"allowedPackages":[],"strict":true})"},
        {R"({"limitMinutes":5})", R"({"enabled":false,"limitMinutes":15,"allowedPackages":[],"strict":false})"},
        {R"({"limitMinutes":"60"})", R"({"enabled":false,"limitMinutes":180,"allowedPackages":[],"strict":false})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(DailyBudget::fromJson(Json::parse(c.stored)).toJson().dump(), c.read);
    }
    EXPECT_EQ(
        DailyBudget().toJson().dump(), R"({"enabled":false,"limitMinutes":180,"allowedPackages":[],"strict":false})");
}

TEST(DailyBudget, FormatAverageAndSuggestion)
{
    // A zero part is left out, so 60 has no minutes and 45 no hours; zero itself still needs a
    // unit and reads "0 min".
    const std::pair<int, const char *> formats[]
        = {{0, "0 min"}, {45, "45 min"}, {60, "1 h"}, {61, "1 h 1 min"}, {150, "2 h 30 min"}, {180, "3 h"}};
    for (const auto &[minutes, text] : formats)
        EXPECT_EQ(DailyBudget::format(minutes), QString::fromUtf8(text));

    // Days with no minutes are left out of the divisor: 100, 0 and 300 average to 400 / 2 = 200,
    // not 133. With no used day there is nothing to divide by, hence no value. A half rounds up,
    // so 1 and 2 give 2.
    EXPECT_EQ(DailyBudget::averageOf(daysOf({0, 0})), std::nullopt);
    EXPECT_EQ(DailyBudget::averageOf(daysOf({1, 2})), 2);
    EXPECT_EQ(DailyBudget::averageOf(daysOf({100, 0, 300})), 200);
    EXPECT_EQ(DailyBudget::suggestFrom(daysOf({0, 0})), std::nullopt);
    EXPECT_EQ(DailyBudget::suggestFrom(daysOf({100, 0, 300})), 165);
    // Suggestions stay inside the same 15 to 960 range that the reader enforces.
    EXPECT_EQ(DailyBudget::suggestFrom(daysOf({10})), 15);
    EXPECT_EQ(DailyBudget::suggestFrom(daysOf({1500})), 960);
}

TEST(DailyBudget, StatusAgainstTheLimit)
{
    const DailyBudget budget{.limitMinutes = 60};
    // Extra minutes raise the limit: 60 + 10 - 70 leaves 0, which already counts as used up, while
    // 69 used leaves 1.
    const DailyBudgetStatus usedUp{.usedMinutes = 70, .extraMinutes = 10, .known = true};
    EXPECT_EQ(usedUp.remainingMinutes(budget), 0);
    EXPECT_TRUE(usedUp.isUsedUp(budget));
    const DailyBudgetStatus oneLeft{.usedMinutes = 69, .extraMinutes = 10, .known = true};
    EXPECT_EQ(oneLeft.remainingMinutes(budget), 1);
    EXPECT_FALSE(oneLeft.isUsedUp(budget));
    EXPECT_EQ(DailyBudgetStatus().remainingMinutes(budget), 60);
}

TEST(GatedApp, Reader)
{
    // A per-app limit below 1 after cutting the fraction, or above 1440 minutes, means no limit
    // rather than the nearest bound: 0.5 and 1441 both read as null, while 1440 stays. A missing
    // or null name reads as empty text.
    const struct
    {
        const char *stored;
        const char *read;
    } cases[] = {
        {R"({"packageName":"a","appName":"A","dailyOpenLimit":0,"dailyMinutesLimit":1441})",
            R"({"packageName":"a","appName":"A","dailyOpenLimit":null,"dailyMinutesLimit":null})"},
        {R"({"packageName":"a","appName":"A","dailyOpenLimit":3.7,"dailyMinutesLimit":1440})",
            R"({"packageName":"a","appName":"A","dailyOpenLimit":3,"dailyMinutesLimit":1440})"},
        {R"({"dailyOpenLimit":"3","dailyMinutesLimit":0.5})",
            R"({"packageName":"","appName":"","dailyOpenLimit":null,"dailyMinutesLimit":null})"},
        {R"({"packageName":null,"appName":"A","dailyMinutesLimit":1})",
            R"({"packageName":"","appName":"A","dailyOpenLimit":null,"dailyMinutesLimit":1})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(GatedApp::fromJson(Json::parse(c.stored)).toJson().dump(), c.read);
    }
    // A name of the wrong type is refused, unlike a null one, and so is a record that is not an
    // object.
    for (const char *stored : {R"({"packageName":5})", R"({"appName":["A"]})", "[]", "\"a\""}) {
        SCOPED_TRACE(stored);
        EXPECT_THROW(GatedApp::fromJson(Json::parse(stored)), RecordFormatError);
    }
}

TEST(GateStats, Totals)
{
    const GateStats stats{.opens = {{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}}, .skips = {}};
    EXPECT_EQ(stats.totalOpens(), 5);
    EXPECT_EQ(stats.totalSkips(), 0);
}

} // namespace
