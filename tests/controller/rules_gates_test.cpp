/*
 * Follows gated apps and the daily budget from a save in the controller to the storage service and
 * the desktop blocking engine, which must all agree afterwards. Questions about use and unlocks go
 * the other way: the controller asks the engine and hands back its answer. The shared notification
 * count shows that a save announces itself once. The last test needs no fixture, since it sorts
 * apps by category through a static method.
 */
#include "await.h"
#include "brain_fixture.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

class RulesGatesTest : public BrainFixture
{
protected:
    // The shown name is the part before the first dot, so "steam.exe" becomes "steam". Without a
    // second argument the gate has no limit on daily opens.
    static GatedApp gate(const QString &id, std::optional<int> opens = std::nullopt)
    {
        return GatedApp{id, id.section(u'.', 0, 0), opens, std::nullopt};
    }
    static QStringList idsOf(const QList<GatedApp> &apps)
    {
        QStringList ids;
        for (const GatedApp &app : apps)
            ids.append(app.packageName);
        return ids;
    }
    static const DesktopBlockingChannel &engine() { return DesktopBlockingChannel::instance(); }
};

TEST_F(RulesGatesTest, GatesAreReplacedInPlaceStoredAndPushed)
{
    start();
    EXPECT_TRUE(awaitOrFail(controller().saveGatedApp(gate(u"steam.exe"_s))));
    EXPECT_TRUE(awaitOrFail(controller().saveGatedApp(gate(u"discord.exe"_s))));
    // This id is on the list already: the entry is replaced where it stands, so steam stays first,
    // the size stays two and the limit becomes 3.
    EXPECT_TRUE(awaitOrFail(controller().saveGatedApp(gate(u"steam.exe"_s, 3))));
    EXPECT_EQ(notifications, 3);

    const QStringList order{u"steam.exe"_s, u"discord.exe"_s};
    EXPECT_EQ(idsOf(controller().gatedApps()), order);
    EXPECT_EQ(controller().gatedApps().at(0).dailyOpenLimit, 3);
    EXPECT_TRUE(controller().isGated(u"discord.exe"_s));
    EXPECT_FALSE(controller().isGated(u"slack.exe"_s));
    EXPECT_EQ(idsOf(StorageService::instance().getGatedApps()), order);
    EXPECT_EQ(engine().gate().apps().size(), 2);
    ASSERT_TRUE(engine().gate().apps().contains(u"steam.exe"_s));

    awaitOrFail(controller().removeGatedApp(u"steam.exe"_s));
    EXPECT_EQ(idsOf(controller().gatedApps()), QStringList{u"discord.exe"_s});
    EXPECT_EQ(idsOf(StorageService::instance().getGatedApps()), QStringList{u"discord.exe"_s});
    EXPECT_FALSE(engine().gate().apps().contains(u"steam.exe"_s));
}

TEST_F(RulesGatesTest, GateQuestionsGoToTheEngine)
{
    start();
    EXPECT_TRUE(awaitOrFail(controller().gatedAppMinutesToday()).isEmpty());
    awaitOrFail(controller().saveGatedApp(gate(u"steam.exe"_s)));
    awaitOrFail(controller().saveGatedApp(gate(u"discord.exe"_s)));
    // A gated program that was not used today still gets an entry, with zero minutes; the map is
    // empty only when nothing is gated.
    EXPECT_EQ(awaitOrFail(controller().gatedAppMinutesToday()),
        (QMap<QString, int>{{u"steam.exe"_s, 0}, {u"discord.exe"_s, 0}}));

    EXPECT_TRUE(awaitOrFail(controller().unlockGatedAppWithPuzzle(u"steam.exe"_s)));
    // The engine keeps the moment the unlock ends, not its length: now plus ten minutes, or
    // 600,000 ms. The exact comparison works because the test clock moves only when told to.
    EXPECT_EQ(engine().gate().unlocks().value(u"steam.exe"_s), clock->nowMs() + 10 * 60'000);
    // The unlock reopens the program: the engine counts it as today's first open.
    EXPECT_EQ(awaitOrFail(controller().gateStatsToday()).totalOpens(), 1);
}

TEST_F(RulesGatesTest, BudgetIsNormalisedStoredAndPushed)
{
    const struct
    {
        int limit;
        // Limits outside the range are moved to its nearest end, not refused: 5 becomes 15 and
        // 2000 becomes 960, while 90 is kept.
        int kept;
    } cases[] = {{5, 15}, {2000, 960}, {90, 90}};
    start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        DailyBudget budget;
        budget.enabled = true;
        budget.limitMinutes = c.limit;
        // The empty name and the repeat are there to be removed, leaving a single entry.
        budget.allowedPackages = {u"code.exe"_s, u""_s, u"code.exe"_s};
        awaitOrFail(controller().saveDailyBudget(budget));
        EXPECT_EQ(controller().dailyBudget().limitMinutes, c.kept);
        EXPECT_EQ(controller().dailyBudget().allowedPackages, QStringList{u"code.exe"_s});
        EXPECT_EQ(StorageService::instance().getDailyBudget().limitMinutes, c.kept);
        ASSERT_TRUE(engine().budget().settings());
        EXPECT_EQ(engine().budget().settings()->limitMinutes, c.kept);
    }
    EXPECT_EQ(notifications, 3);
    EXPECT_TRUE(awaitOrFail(controller().dailyBudgetStatusToday()).known);
    // Seven entries come back although this test records no screen time.
    EXPECT_EQ(awaitOrFail(controller().recentDailyScreenTime()).size(), 7);
}

TEST(RulesDistraction, ByCategory)
{
    // Upper-case "ENTERTAINMENT" must match too, and an app without a category does not count as
    // distracting.
    const std::pair<const char *, bool> cases[] = {{"Social Media", true}, {"Games", true}, {"ENTERTAINMENT", true},
        {"Video players", true}, {"Productivity", false}, {"", false}, {"Programming", false}};
    for (const auto &[category, distracting] : cases) {
        AppInfo app;
        app.category = QString::fromUtf8(category);
        EXPECT_EQ(VorezController::isDistractingApp(app), distracting) << category;
    }
}

} // namespace
