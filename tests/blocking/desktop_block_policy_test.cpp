#include "platform/desktop/desktop_block_policy.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QDateTime monday9(QDate(2025, 3, 3), QTime(9, 0));

BlockingRule usageRule(const QString &id, int limit)
{
    BlockingRule rule;
    rule.appPackageName = id;
    rule.type = RuleType::usage;
    rule.dailyLimitMinutes = limit;
    return rule;
}

BlockingRule scheduleRule(const QString &id, QTime start, QTime end)
{
    BlockingRule rule;
    rule.appPackageName = id;
    rule.type = RuleType::schedule;
    rule.startTime = start;
    rule.endTime = end;
    return rule;
}

DesktopSession sessionBlocking(const QStringList &ids, const QDateTime &end, QHash<QString, qint64> earlyEnds = {})
{
    return DesktopSession{QSet<QString>(ids.begin(), ids.end()), end.toMSecsSinceEpoch(), true, false, earlyEnds};
}

std::optional<DesktopBlockReason> reason(const DesktopBlockPolicy &policy, const QDateTime &now, const QStringList &ids,
    const QHash<QString, int> &usage = {})
{
    return policy.reasonFor(ids.first(), now, ids.mid(1), usage);
}

TEST(DesktopBlockPolicy, ExemptProgramBeatsSessionAndRules)
{
    DesktopBlockPolicy policy;
    policy.applySession(sessionBlocking({u"explorer.exe"_s, u"steam.exe"_s}, monday9.addSecs(600)));
    policy.setRules({scheduleRule(u"explorer.exe"_s, QTime(8, 0), QTime(10, 0))});
    EXPECT_EQ(reason(policy, monday9, {u"explorer.exe"_s}), std::nullopt);
    EXPECT_EQ(reason(policy, monday9, {u"steam.exe"_s, u"explorer.exe"_s}), std::nullopt);
    EXPECT_EQ(reason(policy, monday9, {u"steam.exe"_s}), DesktopBlockReason::session);
    EXPECT_EQ(DesktopBlockPolicy::exemptPrograms().size(), 65);
}

TEST(DesktopBlockPolicy, EarlyEndReleasesOneProgram)
{
    DesktopBlockPolicy policy;
    const QDateTime end = monday9.addSecs(600);
    policy.applySession(sessionBlocking({u"steam.exe"_s, u"discord.exe"_s}, end, {{u"steam.exe"_s, 600'000}}));
    EXPECT_EQ(reason(policy, monday9, {u"steam.exe"_s}), std::nullopt);
    EXPECT_EQ(reason(policy, monday9, {u"discord.exe"_s}), DesktopBlockReason::session);
    EXPECT_EQ(reason(policy, end.addMSecs(-600'001), {u"steam.exe"_s}), DesktopBlockReason::session);
    EXPECT_EQ(reason(policy, end, {u"discord.exe"_s}), std::nullopt);
}

TEST(DesktopBlockPolicy, EarlyEndsAtTheLimitsSaturate)
{
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    const struct
    {
        const char *name;
        qint64 expiresAt;
        qint64 earlyEnd;
        qint64 now;
        bool blocked;
    } cases[] = {
        {"negative early end at the end of time", highest, -1, 0, true},
        {"early end past the start of time", -5, highest, -10, false},
        {"early end of the lowest value", 10, lowest, 0, true},
    };
    for (const auto &c : cases) {
        DesktopBlockPolicy policy;
        policy.applySession(DesktopSession{{u"steam.exe"_s}, c.expiresAt, true, false, {{u"steam.exe"_s, c.earlyEnd}}});
        EXPECT_EQ(reason(policy, QDateTime::fromMSecsSinceEpoch(c.now), {u"steam.exe"_s}),
            c.blocked ? std::optional(DesktopBlockReason::session) : std::nullopt)
            << c.name;
    }
}

TEST(DesktopBlockPolicy, InactiveSessionLeavesRulesActing)
{
    DesktopBlockPolicy policy;
    DesktopSession session = sessionBlocking({u"steam.exe"_s}, monday9.addSecs(600));
    session.isSessionActive = false;
    policy.applySession(session);
    EXPECT_EQ(reason(policy, monday9, {u"steam.exe"_s}), std::nullopt);
    policy.setRules({scheduleRule(u"steam.exe"_s, QTime(8, 0), QTime(10, 0))});
    EXPECT_EQ(reason(policy, monday9, {u"steam.exe"_s}), DesktopBlockReason::ruleSchedule);
}

TEST(DesktopBlockPolicy, EmergencyPassLiftsSessionUntilItsEnd)
{
    DesktopBlockPolicy policy;
    policy.applySession(sessionBlocking({u"steam.exe"_s}, monday9.addSecs(3600)));
    policy.grantPass(u"Steam.exe"_s, monday9.addSecs(300).toMSecsSinceEpoch());
    EXPECT_EQ(reason(policy, monday9.addSecs(299), {u"steam.exe"_s}), std::nullopt);
    EXPECT_TRUE(policy.isPassed({u"steam.exe"_s}, monday9.toMSecsSinceEpoch()));
    EXPECT_EQ(reason(policy, monday9.addSecs(300), {u"steam.exe"_s}), DesktopBlockReason::session);

    policy.setRules({usageRule(u"steam.exe"_s, 1)});
    policy.clearSession(false);
    EXPECT_FALSE(policy.isPassed({u"steam.exe"_s}, monday9.toMSecsSinceEpoch()));
    EXPECT_EQ(reason(policy, monday9, {u"steam.exe"_s}, {{u"steam.exe"_s, 1}}), DesktopBlockReason::ruleUsage);
    policy.clearSession(true);
    EXPECT_TRUE(policy.rules().isEmpty());
    EXPECT_EQ(reason(policy, monday9, {u"steam.exe"_s}, {{u"steam.exe"_s, 1}}), std::nullopt);
}

TEST(DesktopBlockPolicy, RulesDecideInListOrder)
{
    struct Case
    {
        const char *name;
        QList<BlockingRule> rules;
        QStringList ids;
        QHash<QString, int> usage;
        std::optional<DesktopBlockReason> expected;
    };
    const QList<Case> cases{
        {"first inactive, second active by usage",
            {scheduleRule(u"steam.exe"_s, QTime(20, 0), QTime(22, 0)), usageRule(u"steam.exe"_s, 30)}, {u"steam.exe"_s},
            {{u"steam.exe"_s, 30}}, DesktopBlockReason::ruleUsage},
        {"capital letters in the rule", {scheduleRule(u"Steam.EXE"_s, QTime(8, 0), QTime(10, 0))}, {u"steam.exe"_s}, {},
            DesktopBlockReason::ruleSchedule},
        {"largest usage of the program's ids", {usageRule(u"game.exe"_s, 40)}, {u"steam.exe"_s, u"game.exe"_s},
            {{u"steam.exe"_s, 30}, {u"game.exe"_s, 45}}, DesktopBlockReason::ruleUsage},
        {"usage under the limit", {usageRule(u"game.exe"_s, 40)}, {u"steam.exe"_s, u"game.exe"_s},
            {{u"steam.exe"_s, 39}}, std::nullopt},
        {"other program's rule", {usageRule(u"discord.exe"_s, 0)}, {u"steam.exe"_s}, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        DesktopBlockPolicy policy;
        policy.setRules(c.rules);
        EXPECT_EQ(reason(policy, monday9, c.ids, c.usage), c.expected) << c.name;
    }
}

TEST(DesktopBlockPolicy, ReasonTexts)
{
    EXPECT_EQ(toString(DesktopBlockReason::session), u"DesktopBlockReason.session"_s);
    EXPECT_EQ(toString(DesktopBlockReason::ruleSchedule), u"DesktopBlockReason.ruleSchedule"_s);
    EXPECT_EQ(toString(DesktopBlockReason::ruleUsage), u"DesktopBlockReason.ruleUsage"_s);
}

} // namespace
