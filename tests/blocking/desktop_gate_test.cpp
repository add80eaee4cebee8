/*
 * Covers the gate that decides whether a listed program may open now: nullopt lets it through, and
 * otherwise the decision is a pause, a used-up minute limit or a used-up open limit. unlock()
 * counts an open and stores an absolute end time, which decide() then compares with the time
 * passed in. Day, time and used minutes all come from the caller, so midnight is simulated by
 * passing another day. The remaining tests cover the app list, the captions, the keys that tell
 * decisions apart, and the stored state.
 */
#include "platform/desktop/desktop_gate.h"

#include <gtest/gtest.h>
#include <limits>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

const QString gateToday = u"2025-03-03"_s;
const QString tomorrow = u"2025-03-04"_s;
// Local time in epoch milliseconds. Expected values are written as offsets from it, so the results
// do not depend on the time zone of the machine.
const qint64 nineAm = QDateTime(QDate(2025, 3, 3), QTime(9, 0)).toMSecsSinceEpoch();

// nullopt means that this kind of limit is not set, which differs from a limit of 0.
DesktopGate gateWith(std::optional<int> opens, std::optional<int> minutes)
{
    DesktopGate gate;
    gate.setApps({{u"steam.exe"_s, DesktopGateApp{u"steam.exe"_s, opens, minutes}}});
    return gate;
}

// Only for gates that list steam.exe, as gateWith makes them: the result of find() is used without
// a check for a missing entry.
const DesktopGateApp &steam(const DesktopGate &gate)
{
    return gate.apps().find(u"steam.exe"_s).value();
}

TEST(DesktopGate, Decisions)
{
    DesktopGate gate = gateWith(std::nullopt, 30);
    // The first field is the number the next open would have, so it is 1 before anything was
    // opened. The last is the minutes left, 30 - 29 = 1.
    EXPECT_EQ(gate.decide(steam(gate), nineAm, gateToday, 29), GateDecision(GatePause{1, std::nullopt, 1}));
    ASSERT_TRUE(gate.unlock(u"steam.exe"_s, 10, nineAm, gateToday, 29));
    EXPECT_EQ(gate.decide(steam(gate), nineAm + 1000, gateToday, 29), std::nullopt);
    // The minute limit holds even while an unlock runs.
    EXPECT_EQ(gate.decide(steam(gate), nineAm + 1000, gateToday, 30), GateDecision(GateTimeUp{30}));
}

TEST(DesktopGate, OpenLimitRollsOverAtMidnight)
{
    DesktopGate gate = gateWith(3, std::nullopt);
    // The opens start two minutes apart and last one minute each, so each has run out before the
    // next begins. By 10:00 none is running and only the count of 3 matters.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(gate.unlock(u"steam.exe"_s, 1, nineAm + i * 120'000, gateToday, 0));
    const qint64 later = nineAm + 3600'000;
    EXPECT_EQ(gate.decide(steam(gate), later, gateToday, 0), GateDecision(GateLimitReached{3}));
    EXPECT_FALSE(gate.unlock(u"steam.exe"_s, 5, later, gateToday, 0));
    // decide() itself notices the new day and starts the count again, so no separate rollover call
    // is needed: the next open is number 1 of 3.
    EXPECT_EQ(gate.decide(steam(gate), later + 86'400'000, tomorrow, 0), GateDecision(GatePause{1, 3, std::nullopt}));
}

TEST(DesktopGate, UnlockClampsMinutesAndCountsOpens)
{
    // The requested minutes are held within 1 to 60 instead of being refused: 0 becomes 1 and 90
    // becomes 60. A program that is not in the list is refused.
    for (const auto &[asked, granted] : {std::pair{0, 1}, {5, 5}, {90, 60}}) {
        DesktopGate gate = gateWith(std::nullopt, std::nullopt);
        ASSERT_TRUE(gate.unlock(u"steam.exe"_s, asked, nineAm, gateToday, 0));
        EXPECT_EQ(gate.unlocks().value(u"steam.exe"_s), nineAm + granted * 60'000) << asked;
        EXPECT_EQ(gate.opens().value(u"steam.exe"_s), 1);
    }
    DesktopGate gate = gateWith(std::nullopt, std::nullopt);
    EXPECT_FALSE(gate.unlock(u"other.exe"_s, 5, nineAm, gateToday, 0));
}

TEST(DesktopGate, RefusedUnlockDropsTheRunningOne)
{
    DesktopGate gate = gateWith(std::nullopt, 30);
    ASSERT_TRUE(gate.unlock(u"steam.exe"_s, 10, nineAm, gateToday, 0));
    // The first unlock would have lasted until 9:10, but by now all 30 minutes are used. The
    // refusal also removes that unlock, so it cannot outlive the limit.
    EXPECT_FALSE(gate.unlock(u"steam.exe"_s, 10, nineAm + 1000, gateToday, 30));
    EXPECT_FALSE(gate.unlocks().contains(u"steam.exe"_s));
}

TEST(DesktopGate, ParseApps)
{
    // Names become lower case and serve as keys. A limit outside its range, such as 0 or 101
    // opens, counts as not set, but the program stays listed. Entries without a usable name and
    // the bare 7 are skipped, and the later b.exe replaces the earlier one, which leaves three
    // programs.
    const auto apps = DesktopGate::parseApps(uR"([{"packageName": "Steam.EXE", "dailyOpenLimit": 0},
        {"packageName": "a.exe", "dailyOpenLimit": 101, "dailyMinutesLimit": 1440.9},
        {"packageName": "b.exe", "dailyOpenLimit": 2.7, "dailyMinutesLimit": 0},
        {"packageName": ""}, {"dailyOpenLimit": 3}, 7,
        {"packageName": "b.exe", "dailyOpenLimit": 4}])"_s);
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(apps.value(u"steam.exe"_s), (DesktopGateApp{u"steam.exe"_s, std::nullopt, std::nullopt}));
    EXPECT_EQ(apps.value(u"a.exe"_s), (DesktopGateApp{u"a.exe"_s, std::nullopt, std::nullopt}));
    EXPECT_EQ(apps.value(u"b.exe"_s), (DesktopGateApp{u"b.exe"_s, 4, std::nullopt}));
    for (const std::optional<QString> &bad :
        {std::optional<QString>(), std::optional(u""_s), std::optional(u"{\"a\":1}"_s), std::optional(u"[{"_s)})
        EXPECT_TRUE(DesktopGate::parseApps(bad).isEmpty());
}

TEST(DesktopGate, CaptionsAndOrdinals)
{
    EXPECT_EQ(DesktopGate::caption(GatePause{2, 5, 25}), u"2nd open today (limit 5) · 25 min left today"_s);
    EXPECT_EQ(DesktopGate::caption(GatePause{2, std::nullopt, std::nullopt}), u"2nd open today"_s);
    // Minutes left are shown as at least 1, even when the value is negative.
    EXPECT_EQ(DesktopGate::caption(GatePause{1, std::nullopt, -3}), u"1st open today · 1 min left today"_s);
    EXPECT_EQ(
        DesktopGate::caption(GateTimeUp{90}), u"You've used your 1 h 30 min for today. It opens again tomorrow."_s);
    EXPECT_EQ(
        DesktopGate::caption(GateLimitReached{3}), u"You've used all 3 opens for today. It opens again tomorrow."_s);
    // 11, 12 and 13 take "th" in spite of their last digit, and so does 112, so the last two
    // digits have to be looked at before the last one.
    const QStringList ordinals{DesktopGate::ordinal(1), DesktopGate::ordinal(2), DesktopGate::ordinal(3),
        DesktopGate::ordinal(4), DesktopGate::ordinal(11), DesktopGate::ordinal(12), DesktopGate::ordinal(13),
        DesktopGate::ordinal(21), DesktopGate::ordinal(112)};
    EXPECT_EQ(ordinals.join(u' '), u"1st 2nd 3rd 4th 11th 12th 13th 21st 112th"_s);
}

TEST(DesktopGate, DecisionKeys)
{
    EXPECT_EQ(decisionKey(GateTimeUp{30}), u"T|30"_s);
    EXPECT_EQ(decisionKey(GateLimitReached{3}), u"L|3"_s);
    // The key records only whether there are minutes left to show, not how many. A pause therefore
    // keeps its key while the minutes run down, and does not look like a new decision.
    EXPECT_EQ(decisionKey(GatePause{2, std::nullopt, 5}), u"P|2|null|true"_s);
    EXPECT_EQ(decisionKey(GatePause{1, 4, std::nullopt}), u"P|1|4|false"_s);
}

TEST(DesktopGate, StoredStateRoundTripsAndRestoresOnlyToday)
{
    DesktopGate gate = gateWith(std::nullopt, std::nullopt);
    ASSERT_TRUE(gate.unlock(u"steam.exe"_s, 10, nineAm, gateToday, 0));
    gate.recordSkip(u"steam.exe"_s, gateToday);
    const QString stored = gate.toStateJson();
    EXPECT_EQ(stored,
        QStringLiteral(
            R"({"day":"2025-03-03","opens":{"steam.exe":1},"skips":{"steam.exe":1},"unlocks":{"steam.exe":%1}})")
            .arg(nineAm + 600'000));

    DesktopGate same;
    same.loadState(stored, nineAm, gateToday);
    EXPECT_EQ(same.toStateJson(), stored);
    // The statistics leave out the running unlocks, which are in the stored state.
    EXPECT_EQ(same.stats(gateToday).dump(), R"({"day":"2025-03-03","opens":{"steam.exe":1},"skips":{"steam.exe":1}})");

    // Another day keeps only the running unlock; a passed unlock is dropped.
    DesktopGate next;
    // One minute into the ten-minute unlock, so it survives the change of day while the counts are
    // dropped.
    next.loadState(stored, nineAm + 60'000, tomorrow);
    EXPECT_TRUE(next.opens().isEmpty());
    EXPECT_EQ(next.unlocks().value(u"steam.exe"_s), nineAm + 600'000);
    DesktopGate late;
    // An unlock whose end equals the current time already counts as passed.
    late.loadState(stored, nineAm + 600'000, gateToday);
    EXPECT_TRUE(late.unlocks().isEmpty());

    DesktopGate broken;
    // Unreadable text still leaves the gate on the given day with empty counts, ready for use.
    broken.loadState(u"{not json"_s, nineAm, gateToday);
    EXPECT_EQ(broken.day(), gateToday);
    EXPECT_TRUE(broken.opens().isEmpty());
}

TEST(DesktopGate, StoredNumbersBeyondTheirRangeStopAtItsLimits)
{
    constexpr int most = std::numeric_limits<int>::max();
    DesktopGate gate = gateWith(std::nullopt, std::nullopt);
    // Counts stop at 0 and at the largest int, end times at the largest qint64. With that end time
    // the unlock is still running, so decide() lets the program through.
    gate.loadState(
        uR"({"day":"2025-03-03","opens":{"steam.exe":1e300,"b.exe":-1e300},"skips":{"steam.exe":2147483647},)"
        uR"("unlocks":{"steam.exe":1e300}})"_s,
        nineAm, today);
    EXPECT_EQ(gate.opens().value(u"steam.exe"_s), most);
    EXPECT_EQ(gate.opens().value(u"b.exe"_s), 0);
    EXPECT_EQ(gate.unlocks().value(u"steam.exe"_s), std::numeric_limits<qint64>::max());
    EXPECT_EQ(gate.decide(steam(gate), nineAm, today, 0), std::nullopt);

    // Counting up from the largest int would overflow, which is undefined for signed numbers, so
    // skips and opens stay where they are.
    gate.recordSkip(u"steam.exe"_s, today);
    EXPECT_EQ(gate.skips().value(u"steam.exe"_s), most);
    // The new unlock replaces the stored one and ends after 5 minutes. Ten minutes on, the program
    // pauses again, and the number of the next open stops at the largest int as well.
    ASSERT_TRUE(gate.unlock(u"steam.exe"_s, 5, nineAm, today, 0));
    EXPECT_EQ(gate.opens().value(u"steam.exe"_s), most);
    EXPECT_EQ(gate.decide(steam(gate), nineAm + 600'000, today, 0),
        GateDecision(GatePause{most, std::nullopt, std::nullopt}));
}

} // namespace
