/*
 * Traces a blocking rule from the controller to the back end and to whatever does the blocking,
 * either the desktop engine or a scripted phone that records its calls. The local change stands
 * even if the back end fails. The rule list is pushed only when its text differs from the last one
 * sent, and a change in which programs are blocked by rules pushes the session state again. Tests
 * with the scripted phone install it before start, so that start-up's own pushes are recorded.
 */
#include "await.h"
#include "brain_fixture.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

// Blocks the program all day, every day.
BlockingRule allDay(const QString &id, const QString &program)
{
    BlockingRule rule;
    rule.id = id;
    rule.appPackageName = program;
    rule.appName = program;
    rule.type = RuleType::schedule;
    rule.startTime = QTime(0, 0);
    rule.endTime = QTime(23, 59);
    return rule;
}

class RulesSyncTest : public BrainFixture
{
protected:
    QStringList pushedRuleLists() const
    {
        QStringList texts;
        // Lists come out in the order they were pushed. A call without a text argument still adds
        // an empty string, so the size always equals the number of pushes.
        for (const MethodCall &call : phone->callsOf(u"setBlockingRules"_s))
            texts.append(call.arguments[u"rulesJson"].asString().value_or(QString()));
        return texts;
    }
};

TEST_F(RulesSyncTest, RuleChangesReachTheBackEndAndTheEngine)
{
    startSignedIn();
    const BlockingRule rule = allDay(u"r1"_s, u"steam.exe"_s);
    awaitOrFail(controller().addBlockingRule(rule));
    drain();
    ASSERT_EQ(requestCount(u"/api/rules"_s), 1);
    EXPECT_EQ(backend->requestsTo(u"/api/rules"_s).at(0).json(), rule.toJson());
    ASSERT_EQ(DesktopBlockingChannel::instance().policy().rules().size(), 1);
    EXPECT_TRUE(controller().isAppBlockedByRule(u"steam.exe"_s));
    EXPECT_TRUE(controller().getRuleBlockStatus(u"steam.exe"_s).isBlocked);
    EXPECT_EQ(controller().blockingRules().size(), 1);

    BlockingRule changed = rule;
    changed.endTime = QTime(1, 0);
    awaitOrFail(controller().updateBlockingRule(changed));
    drain();
    EXPECT_EQ(requestCount(u"/api/rules"_s), 2);

    // Switching a rule on or off stays on the device: the request count remains at 2.
    awaitOrFail(controller().toggleBlockingRule(u"r1"_s, false));
    drain();
    EXPECT_EQ(requestCount(u"/api/rules"_s), 2);
    EXPECT_FALSE(controller().blockingRules().at(0).isEnabled);

    awaitOrFail(controller().deleteBlockingRule(u"r1"_s));
    drain();
    EXPECT_EQ(requestCount(u"/api/rules/r1"_s), 1);
    EXPECT_EQ(backend->requestsTo(u"/api/rules/r1"_s).at(0).method, "DELETE");
    EXPECT_TRUE(controller().blockingRules().isEmpty());
    EXPECT_TRUE(DesktopBlockingChannel::instance().policy().rules().isEmpty());
    // The rule begins to block once and stops once, which gives the two extra notifications;
    // deleting it after it was switched off changes nothing in the set.
    EXPECT_EQ(notifications, 4 + 2); // each operation, and each change of the rule-blocked set
}

TEST_F(RulesSyncTest, BackEndFailuresLeaveTheLocalChange)
{
    startSignedIn();
    // Cut off only after signing in, so the calls are really attempted; their failure shows in the
    // log and not in the awaited tasks.
    makeUnreachable();
    awaitOrFail(controller().addBlockingRule(allDay(u"r1"_s, u"steam.exe"_s)));
    awaitOrFail(controller().deleteBlockingRule(u"r1"_s));
    drain();
    EXPECT_TRUE(controller().blockingRules().isEmpty());
    EXPECT_TRUE(loggedStartingWith(u"API "_s));
}

TEST_F(RulesSyncTest, TheRuleListIsSentOnlyWhenItChanges)
{
    useScriptedPhone();
    start();
    ASSERT_EQ(pushedRuleLists(), QStringList{u"[]"_s});

    awaitOrFail(controller().addBlockingRule(allDay(u"r1"_s, u"com.video"_s)));
    awaitOrFail(controller().toggleBlockingRule(u"r1"_s, false));
    awaitOrFail(controller().toggleBlockingRule(u"r1"_s, true));
    // Notifications that change nothing send nothing.
    awaitOrFail(controller().toggleBlockingRule(u"r1"_s, true));
    drain();
    const QStringList pushed = pushedRuleLists();
    // The four are the empty list from start-up, the rule on, off, and on again; the repeated
    // switch-on adds none.
    ASSERT_EQ(pushed.size(), 4);
    for (qsizetype i = 1; i < pushed.size(); ++i)
        EXPECT_NE(pushed.at(i), pushed.at(i - 1));
    // The same text may be sent twice as long as another came between: a list is held back only
    // when it equals the previous one.
    EXPECT_EQ(pushed.at(1), pushed.at(3));
    EXPECT_TRUE(pushed.at(2).contains(u"\"isEnabled\":false"_s));
}

TEST_F(RulesSyncTest, ARuleBlockChangePushesTheSessionAgain)
{
    useScriptedPhone();
    start();
    // Counted after start, so that pushes made during start-up do not blur the single one expected
    // below.
    const qsizetype pushes = phone->callsOf(u"setBlockedSession"_s).size();
    awaitOrFail(controller().addBlockingRule(allDay(u"r1"_s, u"com.video"_s)));
    drain();
    ASSERT_EQ(phone->callsOf(u"setBlockedSession"_s).size(), pushes + 1);
    const MethodCall push = phone->callsOf(u"setBlockedSession"_s).last();
    // No session is running; the push is made for the rule's sake alone and must not claim
    // otherwise.
    EXPECT_EQ(push.arguments[u"isSessionActive"], EncodableValue(false));
    EXPECT_TRUE(controller().isAppBlockedByRule(u"com.video"_s));
}

} // namespace
