/*
 * Pins down the arithmetic of a daily minute budget: which warning is due, how much extra time a
 * request grants, which programs count, and how settings and the stored day record are read. No
 * clock is involved: callers pass the used minutes and the day as a string, and the budget starts
 * afresh when that day differs from its own. That makes call order matter, because marks and extra
 * time belong to the day the budget is on. Status objects carry the results on to captions and the
 * warning check.
 */
#include "platform/desktop/desktop_budget.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString today = u"2025-03-03"_s;

// The budget is switched on in every case here. A plain DesktopBudget() stands for the state
// before settings arrive.
DesktopBudget budgetOf(int limit, bool strict = false, QStringList allowed = {})
{
    DailyBudget settings;
    settings.enabled = true;
    settings.limitMinutes = limit;
    settings.strict = strict;
    settings.allowedPackages = allowed;
    DesktopBudget budget;
    budget.setSettings(settings);
    return budget;
}

// The steps seen here are 30, 10 and 5 minutes. The smallest step not below the remaining time is
// due: 60 - 52 = 8 left gives 10, while 31 left gives none. A step must also be smaller than the
// whole budget, so a 20-minute budget with 20 left does not announce 30.
TEST(DesktopBudget, WarningsAtMostOnceAndLateFirstRetiresLarger)
{
    struct Case
    {
        const char *name;
        int limit;
        QList<int> warned;
        int used;
        std::optional<int> due;
    };
    const QList<Case> cases{
        {"30 and 10 given, 5 left", 60, {30, 10}, 55, 5},
        {"8 left, nothing given", 60, {}, 52, 10},
        {"30 reached", 60, {}, 30, 30},
        {"31 left", 60, {}, 29, std::nullopt},
        {"already given", 60, {30}, 30, std::nullopt},
        {"used up", 60, {}, 60, std::nullopt},
        {"20 min budget, 20 left", 20, {}, 0, std::nullopt},
        {"20 min budget, 10 left", 20, {}, 10, 10},
    };
    for (const Case &c : cases) {
        DesktopBudget budget = budgetOf(c.limit);
        // Must come before markWarned: status() moves a budget to the day it is given and clears
        // the warnings when that day is new, so earlier marks would be lost.
        budget.rollTo(today);
        for (int minutes : c.warned)
            budget.markWarned(minutes);
        EXPECT_EQ(budget.warningDue(budget.status(c.used, today)), c.due) << c.name;
    }

    DesktopBudget budget = budgetOf(60);
    budget.rollTo(today);
    // Marking 10 also marks 30, so a late first warning is not followed by a larger, outdated one.
    // With 59 used, 1 minute is left and 5 is the next step due.
    budget.markWarned(10);
    EXPECT_EQ(budget.warned(), (QSet<int>{10, 30}));
    EXPECT_EQ(budget.warningDue(budget.status(59, today)), 5);
    EXPECT_EQ(DesktopBudget().warningDue(DesktopBudget().status(175, today)), std::nullopt);
}

TEST(DesktopBudget, AddTimeGivesTenMinutesFromNow)
{
    DesktopBudget budget = budgetOf(60);
    // 75 used against 60 is 15 over, so the grant is 15 + 10 = 25 and 60 + 25 - 75 leaves 10.
    ASSERT_TRUE(budget.addTime(75, today));
    const DesktopBudgetStatus status = budget.status(75, today);
    EXPECT_EQ(status.extraMinutes, 25);
    EXPECT_EQ(status.extensions, 1);
    EXPECT_EQ(status.remainingMinutes(), 10);
    EXPECT_EQ(status.usedUpCaption(), u"You set 1 h for today and added 25 min."_s);
    // With 40 used the total of 85 is not exceeded, so there is no overrun to cover and a plain 10
    // is added: 25 + 10 = 35.
    ASSERT_TRUE(budget.addTime(40, today));
    EXPECT_EQ(budget.extraMinutes(), 35);

    // A strict budget and one without settings both refuse, and the strict caption then mentions
    // no added time.
    DesktopBudget strict = budgetOf(60, true);
    EXPECT_FALSE(strict.addTime(75, today));
    EXPECT_FALSE(DesktopBudget().addTime(75, today));
    EXPECT_EQ(strict.status(60, today).usedUpCaption(), u"You set 1 h for today, and it's used up."_s);
}

TEST(DesktopBudget, WhatCounts)
{
    DesktopBudget budget = budgetOf(60, false, {u"Code.exe"_s});
    EXPECT_FALSE(budget.counts(u"explorer.exe"_s));
    EXPECT_FALSE(budget.counts(u"code.exe"_s));
    // One allowed program in a list is enough to stop the whole list from counting, although
    // steam.exe alone would count. The allowed name was given as Code.exe, so matching ignores
    // case.
    EXPECT_FALSE(budget.counts(QStringList{u"steam.exe"_s, u"code.exe"_s}));
    EXPECT_FALSE(budget.counts(QStringList{u""_s}));
    EXPECT_TRUE(budget.counts(u"Steam.exe"_s));
    // Milliseconds are cut down to whole minutes: 119'999 gives 1, not 2. The allowed program and
    // the shell add nothing despite their ten minutes each.
    EXPECT_EQ(
        budget.countedMinutes({{u"steam.exe"_s, 119'999}, {u"code.exe"_s, 600'000}, {u"explorer.exe"_s, 600'000}}), 1);
}

TEST(DesktopBudget, ParseSettings)
{
    // Unusable settings give nullopt instead of being clamped or partly accepted, so 10 does not
    // turn into 15, and a number written as a string is not converted.
    for (const char *text :
        {"", "[]", "{\"limitMinutes\": 10}", "{\"limitMinutes\": 1000}", "{\"limitMinutes\": \"60\"}", "{oops"})
        EXPECT_EQ(DesktopBudget::parseSettings(QString::fromUtf8(text)), std::nullopt) << text;
    EXPECT_EQ(DesktopBudget::parseSettings(std::nullopt), std::nullopt);
    const auto settings = DesktopBudget::parseSettings(uR"({"enabled": true, "limitMinutes": 15, "strict": true})"_s);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->limitMinutes, 15);
    EXPECT_TRUE(settings->strict);
}

TEST(DesktopBudget, DayDocumentRestoresOnlyToday)
{
    DesktopBudget budget = budgetOf(60);
    budget.rollTo(today);
    budget.markWarned(10);
    // 70 used is 10 over the limit, so the extra is 10 + 10 = 20, which is the number in the
    // stored text below.
    ASSERT_TRUE(budget.addTime(70, today));
    const QString stored = budget.toDayJson();
    EXPECT_EQ(stored, uR"({"day":"2025-03-03","extraMinutes":20,"extensions":1,"warned":[10,30]})"_s);

    // The day record holds no settings, so it loads into a budget that has none and writes back
    // the same text.
    DesktopBudget same;
    same.loadDay(stored, today);
    EXPECT_EQ(same.toDayJson(), stored);
    DesktopBudget next;
    next.loadDay(stored, u"2025-03-04"_s);
    EXPECT_EQ(next.extraMinutes(), 0);
    EXPECT_TRUE(next.warned().isEmpty());
    DesktopBudget odd;
    // Each value is repaired on its own: the negative extra becomes 0, 5.5 is cut to 5, the text
    // entry is dropped and 30 survives. The missing 10 is not filled in on loading.
    odd.loadDay(uR"({"day":"2025-03-03","extraMinutes":-4,"warned":[5.5,"x",30]})"_s, today);
    EXPECT_EQ(odd.extraMinutes(), 0);
    EXPECT_EQ(odd.warned(), (QSet<int>{5, 30}));

    // Midnight resets the day's extra time and warnings.
    EXPECT_EQ(budget.status(0, u"2025-03-04"_s).extraMinutes, 0);
    EXPECT_TRUE(budget.warned().isEmpty());
}

TEST(DesktopBudget, StoredNumbersBeyondTheirRangeStopAtItsLimits)
{
    // Extra minutes and extensions are held within the minutes of a 25-hour day.
    DesktopBudget budget = budgetOf(60);
    // Converting a double such as 1e300 straight to int is undefined behaviour in C++, so the
    // values have to be limited before the conversion.
    budget.loadDay(
        uR"({"day":"2025-03-03","extraMinutes":1e300,"extensions":2147483647,"warned":[1e300,-1e300]})"_s, today);
    EXPECT_EQ(budget.extraMinutes(), 1500);
    EXPECT_EQ(budget.extensions(), 1500);
    EXPECT_EQ(budget.warned(), (QSet<int>{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
    const DesktopBudgetStatus status = budget.status(0, today);
    // 60 of the limit plus 1500 extra, with nothing used.
    EXPECT_EQ(status.remainingMinutes(), 1560);
    EXPECT_EQ(budget.warningDue(status), std::nullopt);
    // The cap of 1500 applies to loading only. A later request still adds its 10 minutes and one
    // extension on top.
    ASSERT_TRUE(budget.addTime(0, today));
    EXPECT_EQ(budget.extraMinutes(), 1510);
    EXPECT_EQ(budget.extensions(), 1501);
}

TEST(DesktopBudget, WarningTitle)
{
    // The title does not go below 1 minute, even when 0 is passed.
    EXPECT_EQ(DesktopBudget::warningTitle(0), u"1 min of computer time left today"_s);
    EXPECT_EQ(DesktopBudget::warningTitle(30), u"30 min of computer time left today"_s);
}

} // namespace
