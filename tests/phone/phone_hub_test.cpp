/*
 * Checks the hub behind the shell's vorez tab, with its games half, its progress half and the
 * rewards pill. The chosen half lives in the shell's vorezSubTab notifier: taps write to it, and
 * the hub shows whichever page its value names. The tests therefore count its change signals as
 * well as looking at the visible page. The pill takes its text from the controller's wallet, which
 * is filled by a refresh from the test backend.
 */
#include "models/cognitive_game_result.h"
#include "phone_running_fixture.h"
#include "screens/brain/brain_training_screen.h"
#include "screens/hub/stellwick_hub_screen.h"
#include "screens/main_shell.h"
#include "screens/progress/progress_screen.h"
#include "screens/rewards/rewards_screen.h"
#include "ui/app_colors.h"

#include <QAbstractButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

class PhoneHubTest : public PhoneRunningFixture
{
protected:
    StellwickHubScreen *hub() const { return find<StellwickHubScreen>(); }
    // Asked relative to the hub, so the half that is not chosen counts as hidden even while the
    // hub is on screen; a page that was not found gives false.
    bool pageShown(QWidget *page) const { return page && page->isVisibleTo(hub()); }
    void tap(const QString &key)
    {
        QTest::mouseClick(find<QAbstractButton>(key), Qt::LeftButton);
        settle();
    }
};

TEST_F(PhoneHubTest, TheVorezTabFollowsTheSubTabAndWritesItOncePerTap)
{
    MainShell *shell = showPhoneShell();
    shell->selectTab(MainShell::vorez);
    settle();
    ASSERT_NE(hub(), nullptr);
    auto *games = hub()->findChild<BrainTrainingScreen *>();
    auto *progress = hub()->findChild<ProgressScreen *>();
    EXPECT_EQ(hub()->selectedSubTab(), 0);
    EXPECT_TRUE(pageShown(games));
    EXPECT_FALSE(pageShown(progress));

    // A link sets the notifier: the page follows without further notice.
    shell->vorezSubTab().setValue(1);
    settle();
    EXPECT_EQ(hub()->selectedSubTab(), 1);
    EXPECT_TRUE(pageShown(progress));
    EXPECT_FALSE(pageShown(games));
    saveScreenshot(*navigator, u"phone_hub_progress_dark"_s);

    // Counting starts after the value was set to 1 above, so the first tap, from 1 back to 0, is
    // write number one.
    int writes = 0;
    QObject::connect(&shell->vorezSubTab(), &ValueNotifierBase::changed, [&writes] { ++writes; });
    tap(u"stellwick_hub_games"_s);
    EXPECT_EQ(shell->vorezSubTab().value(), 0);
    EXPECT_EQ(writes, 1);
    tap(u"stellwick_hub_games"_s);
    EXPECT_EQ(writes, 1) << "a tap on the shown half writes nothing";
    EXPECT_TRUE(pageShown(games));
    tap(u"stellwick_hub_progress"_s);
    EXPECT_EQ(shell->vorezSubTab().value(), 1);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(progress, hub()->findChild<ProgressScreen *>()) << "both pages stay built";

    // "Start a vorez session" asks the shell for its session view, the Home tab.
    QTest::mouseClick(progress->findChild<QAbstractButton *>(u"progress_start_vorez"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell->tab(), MainShell::home);
    // Nothing may stay behind in the deep link once the Home tab is open.
    EXPECT_FALSE(controller().deepLinkRoute().value().has_value());
    shell->selectTab(MainShell::vorez);
    settle();
    AppColors::setDark(false);
    settle();
    saveScreenshot(*navigator, u"phone_hub_progress_light"_s);
}

TEST_F(PhoneHubTest, TheProgressPagesTrainButtonOpensTheGamesHalfInEitherTheme)
{
    MainShell *shell = showPhoneShell();
    // One played game is enough for the progress page to offer its train button.
    awaitOrFail(controller().recordCognitiveGameResult(
        CognitiveGameResult{.gameType = CognitiveGameType::stroop, .score = 400, .accuracy = 0.6, .xpEarned = 10}));
    shell->selectTab(MainShell::vorez);
    waitForChange();
    ASSERT_NE(hub(), nullptr);

    // The button belongs to the brain-skills card, which a theme switch builds anew: each one leads
    // to the games.
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        // The click at the end of each pass leaves the value at 0, so this is a real change in
        // both passes. It also comes before the counter is connected and is not counted.
        shell->vorezSubTab().setValue(1);
        settle();
        // The screenshot's check switches the theme and back, which builds the card anew again.
        if (!dark)
            saveScreenshot(*navigator, u"phone_hub_progress_skills_light"_s);
        auto *progress = hub()->findChild<ProgressScreen *>();
        auto *train = progress->findChild<QAbstractButton *>(u"brain_train_weakest"_s);
        ASSERT_NE(train, nullptr);
        ASSERT_TRUE(train->isVisibleTo(progress)) << "one game played names a domain to train";
        // A rebuilt card must replace the old one; with two buttons of this name the search could
        // return the stale one.
        EXPECT_EQ(progress->findChildren<QAbstractButton *>(u"brain_train_weakest"_s).size(), 1);

        int writes = 0;
        const auto counting
            = QObject::connect(&shell->vorezSubTab(), &ValueNotifierBase::changed, [&writes] { ++writes; });
        QTest::mouseClick(train, Qt::LeftButton);
        settle();
        // The lambda holds a reference to this pass's counter, which ends with the pass. Still
        // connected, it would write to a dead variable when the next pass sets the sub-tab.
        QObject::disconnect(counting);
        EXPECT_EQ(hub()->selectedSubTab(), 0);
        EXPECT_EQ(shell->vorezSubTab().value(), 0);
        EXPECT_EQ(writes, 1);
        EXPECT_TRUE(pageShown(hub()->findChild<BrainTrainingScreen *>()));
        EXPECT_EQ(shell->tab(), MainShell::vorez);
    }
}

TEST_F(PhoneHubTest, ThePillShowsTheWalletOnceItIsKnownAndLeadsToRewards)
{
    MainShell *shell = showPhoneShell();
    shell->selectTab(MainShell::vorez);
    settle();
    ASSERT_NE(hub(), nullptr);
    // The first text checked is the one for an unknown wallet, which differs from a balance of
    // zero, so no refresh may have run yet.
    ASSERT_FALSE(controller().xpWallet().has_value());
    EXPECT_EQ(hub()->pillText(), u"Rewards"_s);
    auto *pill = find<QAbstractButton>(u"stellwick_hub_rewards"_s);

    backend->setXpBalance(u"ada@example.com"_s, 250);
    awaitOrFail(controller().refreshXpWallet());
    settle();
    ASSERT_TRUE(controller().xpWallet().has_value());
    // The new balance reaches the pill from the refresh alone, without a tap or a change of tab.
    EXPECT_EQ(hub()->pillText(), u"250 XP"_s);
    EXPECT_EQ(pill->text(), u"250 XP"_s);
    EXPECT_EQ(find<QAbstractButton>(u"stellwick_hub_rewards"_s), pill) << "the pill refreshes in place";
    saveScreenshot(*navigator, u"phone_hub_pill_dark"_s);

    // A later balance replaces the shown one in the same pill.
    backend->setXpBalance(u"ada@example.com"_s, 40);
    awaitOrFail(controller().refreshXpWallet());
    settle();
    EXPECT_EQ(pill->text(), u"40 XP"_s);

    tap(u"stellwick_hub_rewards"_s);
    EXPECT_NE(qobject_cast<RewardsScreen *>(topContent()), nullptr);
}

} // namespace
