/*
 * Checks how a running session and a rule status are turned into one block situation, and how that
 * is put into words. The fixture builds both inputs with the test clock, so countdowns and minutes
 * done can be checked to the second. Further tests cover the session title, the formatting of rule
 * minutes and the card that shows the details of a rule.
 */
#include "models/session_title.h"
#include "screens/block/block_situation.h"
#include "screens/block/rule_detail_card.h"
#include "test_environment.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class BlockSituationTest : public TestEnvironment
{
protected:
    VorezSession session(int minutes, VorezMode mode = VorezMode::normal) const
    {
        VorezSession session;
        session.id = u"s1"_s;
        session.startedAt = Clock::nowMs();
        session.expiresAt = session.startedAt + minutes * 60'000;
        session.durationMinutes = minutes;
        session.blockedPackageNames = {u"a.exe"_s, u"b.exe"_s};
        session.activityType = VorezActivityType::deepWork;
        session.mode = mode;
        return session;
    }
    // The rule carries a schedule, and by default a limit too, whatever the reason is, so
    // differences between the tests come from the reason. The default numbers, 120 used of 90, are
    // over the limit.
    static RuleBlockStatus ruleStatus(RuleBlockReason reason, int used = 120, std::optional<int> limit = 90)
    {
        BlockingRule rule;
        rule.id = u"r1"_s;
        rule.appPackageName = u"a.exe"_s;
        rule.type = RuleType::both;
        rule.startTime = QTime(9, 0);
        rule.endTime = QTime(17, 0);
        rule.dailyLimitMinutes = limit;
        return {.isBlocked = true, .reason = reason, .rule = rule, .usedMinutes = used};
    }
};

TEST_F(BlockSituationTest, TheProgramsOwnCountdownInASession)
{
    VorezSession running = session(30);
    // This program is released 10 minutes before the 30 minute session ends, so its own countdown
    // starts at 20 minutes.
    running.appEarlyEndMs.insert(u"a.exe"_s, 10 * 60'000);
    clock->advance(1500);
    const BlockSituation own = BlockSituation::of(running, 1798, {}, u"a.exe"_s);
    EXPECT_EQ(own.mode, BlockSituation::Mode::session);
    // 1200 s minus the 1.5 s that have passed is 1198.5 s, rounded up to 1199.
    EXPECT_EQ(own.countdownSeconds, 20 * 60 - 1) << "rounded up from 1198.5 s";
    // A program without an early end gets the session's remaining seconds unchanged, and without a
    // session they are ignored and the result is 0.
    EXPECT_EQ(BlockSituation::of(running, 1798, {}, u"other.exe"_s).countdownSeconds, 1798);
    EXPECT_EQ(BlockSituation::of(std::nullopt, 1798, {}, u"a.exe"_s).countdownSeconds, 0);
}

TEST_F(BlockSituationTest, ARunningSessionWinsOverARule)
{
    // Both causes apply at once here; the session decides the mode.
    const BlockSituation both
        = BlockSituation::of(session(30), 1800, ruleStatus(RuleBlockReason::usageLimitReached), u"a.exe"_s);
    EXPECT_EQ(both.mode, BlockSituation::Mode::session);
    EXPECT_FALSE(both.ruleOnly);

    const BlockSituation ruleOnly
        = BlockSituation::of(std::nullopt, 0, ruleStatus(RuleBlockReason::usageLimitReached), u"a.exe"_s);
    EXPECT_EQ(ruleOnly.mode, BlockSituation::Mode::rule);
    EXPECT_TRUE(ruleOnly.isUsageLimitBlock());
    EXPECT_EQ(ruleOnly.explanation(Clock::nowMs()), u"Stellwick minimized it. You've used today's time for it."_s);

    // When schedule and limit block together, neither of the two specific checks holds, so the
    // text falls back to a general one.
    const BlockSituation kindBoth = BlockSituation::of(std::nullopt, 0, ruleStatus(RuleBlockReason::both), u"a.exe"_s);
    EXPECT_FALSE(kindBoth.isUsageLimitBlock());
    EXPECT_FALSE(kindBoth.isScheduleBlock());
    EXPECT_EQ(
        kindBoth.explanation(Clock::nowMs()), u"Stellwick minimized it. One of your rules blocks it right now."_s);

    // The status still carries a rule, but as it does not block, the situation must drop it and
    // become plain.
    RuleBlockStatus notBlocking = ruleStatus(RuleBlockReason::none);
    notBlocking.isBlocked = false;
    const BlockSituation plain = BlockSituation::of(std::nullopt, 0, notBlocking, u"a.exe"_s);
    EXPECT_EQ(plain.mode, BlockSituation::Mode::plain);
    EXPECT_FALSE(plain.rule);
}

TEST_F(BlockSituationTest, ExplanationCountsMinutesDone)
{
    const VorezSession running = session(30);
    const BlockSituation situation = BlockSituation::of(running, 1800, {}, u"a.exe"_s);
    const qint64 start = running.startedAt;
    // One millisecond short of a minute is zero whole minutes and gets the just started text;
    // exactly 60'000 ms gives the singular 1 minute.
    EXPECT_EQ(situation.explanation(start + 59'999), u"Stellwick minimized it. Your Deep work session just started."_s);
    EXPECT_EQ(situation.explanation(start + 60'000), u"Stellwick minimized it. You are 1 minute into Deep work."_s);
    EXPECT_EQ(
        situation.explanation(start + 5 * 60'000), u"Stellwick minimized it. You are 5 minutes into Deep work."_s);

    VorezSession topic = running;
    topic.learningTopic = u"Spanish"_s;
    EXPECT_EQ(sessionTitle(topic), u"Spanish"_s);
    // Without a topic the title falls back to the activity type.
    topic.learningTopic = QString();
    EXPECT_EQ(sessionTitle(topic), u"Deep work"_s);
}

TEST_F(BlockSituationTest, RuleMinutes)
{
    // A part that is zero is left out, so 60 is 1h and 61 is 1h 1m, while 0 itself still reads 0m.
    for (const auto &[minutes, text] :
        {std::pair{0, u"0m"_s}, {45, u"45m"_s}, {60, u"1h"_s}, {61, u"1h 1m"_s}, {90, u"1h 30m"_s}, {120, u"2h"_s}})
        EXPECT_EQ(formatRuleMinutes(minutes), text) << minutes;
}

TEST_F(BlockSituationTest, RuleCardShowsTheBlockingParts)
{
    // Joins object name and text, so a check ties the wording to the right label and not just to
    // the card.
    const auto texts = [](const RuleDetailCard &card) {
        QStringList names;
        for (QLabel *label : card.findChildren<QLabel *>())
            names.append(label->objectName() + u'=' + label->text());
        return names;
    };
    const RuleDetailCard limit(ruleStatus(RuleBlockReason::usageLimitReached));
    EXPECT_TRUE(texts(limit).contains(u"rule_used=Used  2h"_s));
    EXPECT_TRUE(texts(limit).contains(u"rule_allowed=Limit  1h 30m"_s));
    EXPECT_TRUE(texts(limit).contains(u"rule_try_again=Try again tomorrow."_s));
    // The rule does have a schedule from 9 to 17, but it is not what blocks, so the card leaves it
    // out.
    EXPECT_EQ(limit.findChild<QLabel *>(u"rule_schedule"_s), nullptr);

    const RuleDetailCard both(ruleStatus(RuleBlockReason::both));
    EXPECT_NE(both.findChild<QLabel *>(u"rule_schedule"_s), nullptr);
    EXPECT_NE(both.findChild<QLabel *>(u"rule_limit"_s), nullptr);

    // Even with the limit as the reason, a rule that has no limit value gets no limit part.
    const RuleDetailCard withoutLimit(ruleStatus(RuleBlockReason::usageLimitReached, 10, std::nullopt));
    EXPECT_EQ(withoutLimit.findChild<QLabel *>(u"rule_limit"_s), nullptr);

    RuleBlockStatus noRule = ruleStatus(RuleBlockReason::both);
    // A status can say blocked without naming a rule; the card then builds no labels.
    noRule.rule.reset();
    const RuleDetailCard empty(noRule);
    EXPECT_TRUE(empty.findChildren<QLabel *>().isEmpty());
    EXPECT_TRUE(empty.isHidden());
}

} // namespace
