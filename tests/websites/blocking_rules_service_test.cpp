/*
 * Tests the service that decides which programs are blocked by time windows and daily usage
 * limits, over a real settings store and a clock set by hand. Both services are shared instances,
 * so a new program start is imitated by resetting them and running init again on the same store.
 * Tests move the clock first and then fire the evaluation or midnight step themselves, as changing
 * the time alone does not recompute anything they read. Usage reaches the service through
 * mergeNativeUsage or through a fake source.
 */
#include "platform/platform_caps.h"
#include "services/blocking_rules_service.h"
#include "services/storage_service.h"
#include "storage/settings_store.h"
#include "websites_support.h"

using namespace Qt::StringLiterals;

namespace {

// Makes a rule for the tests. Schedule and combined rules get the window from 9:00 to 10:00, which
// the clock times in the tests are chosen around; a pure usage rule gets no window.
BlockingRule rule(QString id, QString program, RuleType type, std::optional<int> limit = std::nullopt)
{
    BlockingRule made;
    made.id = std::move(id);
    made.appPackageName = std::move(program);
    // Copied from the member because program has just been moved from and no longer holds the
    // name.
    made.appName = made.appPackageName;
    made.type = type;
    if (type != RuleType::usage) {
        made.startTime = QTime(9, 0);
        made.endTime = QTime(10, 0);
    }
    made.dailyLimitMinutes = limit;
    return made;
}

class BlockingRulesServiceTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        PlatformCaps::forceFormForTests(DesktopOs::linux);
        StorageService::resetForTests();
        BlockingRulesService::resetForTests();
        // Half an hour before the window of the test rules opens, so a new schedule rule does not
        // block yet.
        clock->set(QDateTime(QDate(2025, 3, 3), QTime(8, 30)));
    }
    void TearDown() override
    {
        // Writes the service started without waiting land before the store goes: writes are ordered.
        awaitOrFail(SettingsStore::instance().setString(u"settled"_s, u"yes"_s));
        BlockingRulesService::resetForTests();
        StorageService::resetForTests();
        TestEnvironment::TearDown();
    }
    static BlockingRulesService &rules() { return BlockingRulesService::instance(); }
    static StorageService &storage() { return StorageService::instance(); }
    // A later start of the program over the same store.
    void restart()
    {
        BlockingRulesService::resetForTests();
        StorageService::resetForTests();
        awaitOrFail(storage().init());
        if (usageSource)
            rules().setUsageSource(usageSource);
        awaitOrFail(rules().init());
    }

    BlockingRulesService::UsageSource usageSource;
};

TEST_F(BlockingRulesServiceTest, UsageIsResetOnceOnANewDay)
{
    restart();
    awaitOrFail(rules().mergeNativeUsage({{u"game.exe"_s, 20}}));
    EXPECT_TRUE(storage().getLastUsageResetDate());

    // Late on the same day, a restart must keep the 20 minutes.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(23, 50)));
    restart();
    EXPECT_EQ(rules().usedMinutesForApp(u"game.exe"_s), 20);

    // Just 20 minutes later, but on a new date: the calendar day decides, not the time that has
    // passed. The restart after this one finds the new date already stored, so the log line does
    // not appear a second time.
    clock->set(QDateTime(QDate(2025, 3, 4), QTime(0, 10)));
    restart();
    EXPECT_EQ(rules().usedMinutesForApp(u"game.exe"_s), 0);
    EXPECT_EQ(logLines().count(u"[BlockingRulesService] App restarted after midnight — resetting usage"_s), 1);
    restart();
    EXPECT_EQ(logLines().count(u"[BlockingRulesService] App restarted after midnight — resetting usage"_s), 1);
}

TEST_F(BlockingRulesServiceTest, FirstStartKeepsCountsAndStoresToday)
{
    awaitOrFail(storage().init());
    // Saved through storage alone, so there is a count but no reset date yet. A missing date must
    // not be taken for a new day: the 7 minutes stay and today's date is stored.
    awaitOrFail(storage().saveUsageData({{u"game.exe"_s, 7}}));
    restart();
    EXPECT_EQ(rules().usedMinutesForApp(u"game.exe"_s), 7);
    EXPECT_EQ(storage().getLastUsageResetDate()->date(), QDate(2025, 3, 3));
}

TEST_F(BlockingRulesServiceTest, ScheduleRuleEntersAndLeavesTheBlockedSet)
{
    restart();
    QList<QSet<QString>> published;
    QObject::connect(&rules(), &BlockingRulesService::blockedByRulePackagesChanged, &rules(),
        [&](const QSet<QString> &set) { published.append(set); });
    awaitOrFail(rules().addRule(rule(u"r1"_s, u"game.exe"_s, RuleType::schedule)));
    EXPECT_TRUE(rules().blockedByRulePackages().isEmpty());

    // The window includes its start and excludes its end: the program is blocked at 9:00 sharp and
    // free again at 10:00 sharp.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
    rules().fireEvaluationForTests();
    EXPECT_EQ(rules().blockedByRulePackages(), QSet<QString>{u"game.exe"_s});
    // A second evaluation with the same outcome must not publish again. The two signals counted at
    // the end are the one for entering and the one for leaving.
    rules().fireEvaluationForTests();
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(10, 0)));
    rules().fireEvaluationForTests();
    EXPECT_TRUE(rules().blockedByRulePackages().isEmpty());
    EXPECT_EQ(published.size(), 2);
}

TEST_F(BlockingRulesServiceTest, UsageNeverGoesDownAndRefreshAsksRuledPrograms)
{
    QList<QStringList> asked;
    usageSource = [&asked](QStringList programs) -> QCoro::Task<QMap<QString, int>> {
        asked.append(programs);
        // Always reports 12, less than the 20 merged below, to see whether a lower reading can
        // pull the count down.
        co_return QMap<QString, int>{{u"game.exe"_s, 12}};
    };
    restart();
    awaitOrFail(rules().addRule(rule(u"r1"_s, u"game.exe"_s, RuleType::usage, 15)));
    awaitOrFail(rules().addRule(rule(u"r2"_s, u"game.exe"_s, RuleType::both, 30)));
    awaitOrFail(rules().addRule(rule(u"r3"_s, u"chat.exe"_s, RuleType::schedule)));
    awaitOrFail(rules().mergeNativeUsage({{u"game.exe"_s, 20}}));
    // Forgets what was asked during start and rule editing, so that first() below belongs to this
    // evaluation.
    asked.clear();
    rules().fireEvaluationForTests();
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    // Two rules name game.exe, yet it is asked for once. chat.exe has a schedule only, so its
    // usage is not needed.
    EXPECT_EQ(asked.first(), QStringList{u"game.exe"_s});
    EXPECT_EQ(rules().usedMinutesForApp(u"game.exe"_s), 20);
    // At 8:30 the window is closed and 20 is below the limit of 30, so it is the 15 minute rule
    // that blocks.
    EXPECT_TRUE(rules().blockedByRulePackages().contains(u"game.exe"_s));
}

TEST_F(BlockingRulesServiceTest, RuleEditing)
{
    restart();
    awaitOrFail(rules().addRule(rule(u"a"_s, u"one.exe"_s, RuleType::schedule)));
    awaitOrFail(rules().addRule(rule(u"b"_s, u"two.exe"_s, RuleType::schedule)));
    // Adding a rule with an id already in use replaces the old one and puts the new one at the
    // end, which gives b and then a.
    awaitOrFail(rules().addRule(rule(u"a"_s, u"three.exe"_s, RuleType::schedule)));
    QStringList order;
    for (const BlockingRule &r : rules().rules())
        order.append(r.appPackageName);
    EXPECT_EQ(order, (QStringList{u"two.exe"_s, u"three.exe"_s}));
    EXPECT_EQ(storage().getRules().size(), 2);

    awaitOrFail(rules().toggleRule(u"b"_s, false));
    awaitOrFail(rules().mergeNativeUsage({{u"two.exe"_s, 5}}));
    // Inside the window, so two.exe would be blocked if its rule were on. The status still reports
    // the used minutes.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(9, 30)));
    const RuleBlockStatus disabled = rules().checkApp(u"two.exe"_s);
    EXPECT_FALSE(disabled.isBlocked);
    EXPECT_EQ(disabled.reason, RuleBlockReason::none);
    EXPECT_EQ(disabled.usedMinutes, 5);

    awaitOrFail(rules().deleteRule(u"a"_s));
    EXPECT_EQ(rules().rules().size(), 1);
}

TEST_F(BlockingRulesServiceTest, CheckAppReasons)
{
    restart();
    awaitOrFail(rules().addRule(rule(u"both"_s, u"game.exe"_s, RuleType::both, 10)));
    // Each row pairs a time inside or outside the window with usage at zero or at the limit of 10.
    // Reaching the limit exactly already blocks.
    const struct
    {
        QTime time;
        int used;
        RuleBlockReason reason;
    } cases[] = {
        {QTime(8, 0), 0, RuleBlockReason::none},
        {QTime(9, 15), 0, RuleBlockReason::scheduleActive},
        {QTime(8, 0), 10, RuleBlockReason::usageLimitReached},
        {QTime(9, 15), 10, RuleBlockReason::both},
    };
    for (const auto &c : cases) {
        clock->set(QDateTime(QDate(2025, 3, 3), c.time));
        // The rule is removed and added afresh so that each case begins with the same single rule.
        awaitOrFail(rules().clearAll());
        awaitOrFail(rules().addRule(rule(u"both"_s, u"game.exe"_s, RuleType::both, 10)));
        awaitOrFail(rules().mergeNativeUsage({{u"game.exe"_s, c.used}}));
        const RuleBlockStatus status = rules().checkApp(u"game.exe"_s);
        EXPECT_EQ(status.reason, c.reason) << c.time.toString().toStdString() << " " << c.used;
        EXPECT_EQ(status.isBlocked, c.reason != RuleBlockReason::none);
        // The status names a rule only when it blocks.
        EXPECT_EQ(status.rule.has_value(), status.isBlocked);
    }
}

TEST_F(BlockingRulesServiceTest, MidnightTimerAimsAtTheNextCalendarDay)
{
    // 30 March 2025 has 23 hours in the zones that change clocks that night.
    qputenv("TZ", "Europe/Berlin");
    clock->set(QDateTime(QDate(2025, 3, 30), QTime(0, 30)));
    restart();
    EXPECT_TRUE(rules().evaluationTimerActive());
    EXPECT_EQ(rules().midnightDelayMs(), Clock::now().msecsTo(QDateTime(QDate(2025, 3, 31), QTime(0, 0))));
    // From 0:30 to midnight is normally 23.5 hours; the skipped hour leaves 22.5. Adding a fixed
    // 24 hours to the day's start would aim at 1:00 on the 31st.
    EXPECT_EQ(rules().midnightDelayMs(), qint64(22.5 * 3600 * 1000));

    awaitOrFail(rules().mergeNativeUsage({{u"game.exe"_s, 9}}));
    // The reset is fired at midnight exactly. The timer must then aim at the following midnight, a
    // full 24 hours away, and not at the present moment.
    clock->set(QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
    rules().fireMidnightForTests();
    EXPECT_EQ(rules().usedMinutesForApp(u"game.exe"_s), 0);
    EXPECT_TRUE(logged(u"[BlockingRulesService] Midnight reset — clearing daily usage"_s));
    EXPECT_EQ(rules().midnightDelayMs(), qint64(24 * 3600 * 1000));
    // The variable holds for the whole process, so it is removed before other tests run.
    qunsetenv("TZ");
}

TEST_F(BlockingRulesServiceTest, PhoneFormStartsNoTimer)
{
    PlatformCaps::forceFormForTests(std::nullopt);
    restart();
    EXPECT_FALSE(rules().evaluationTimerActive());
    // Without a timer there is no delay to report, so the optional is empty.
    EXPECT_FALSE(rules().midnightDelayMs());
    PlatformCaps::forceFormForTests(DesktopOs::linux);
}

TEST_F(BlockingRulesServiceTest, ClearAllInformsObserversEvenWhenEmpty)
{
    restart();
    int published = 0;
    QObject::connect(&rules(), &BlockingRulesService::blockedByRulePackagesChanged, &rules(), [&] { ++published; });
    awaitOrFail(rules().clearAll());
    // The blocked set was empty before and stays empty, yet one signal is expected. This differs
    // from an evaluation, which is silent when the set does not change.
    EXPECT_EQ(published, 1);
}

} // namespace
