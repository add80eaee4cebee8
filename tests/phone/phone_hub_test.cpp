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
    EXPECT_FALSE(controller().deepLinkRoute().value().has_value());
    shell->selectTab(MainShell::vorez);
    settle();
    AppColors::setDark(false);
    settle();
    saveScreenshot(*navigator, u"phone_hub_progress_light"_s);
}

TEST_F(PhoneHubTest, ThePillShowsTheWalletOnceItIsKnownAndLeadsToRewards)
{
    MainShell *shell = showPhoneShell();
    shell->selectTab(MainShell::vorez);
    settle();
    ASSERT_NE(hub(), nullptr);
    ASSERT_FALSE(controller().xpWallet().has_value());
    EXPECT_EQ(hub()->pillText(), u"Rewards"_s);

    awaitOrFail(controller().refreshXpWallet());
    ASSERT_TRUE(controller().xpWallet().has_value());
    EXPECT_EQ(hub()->pillText(), u"%1 XP"_s.arg(controller().xpWallet()->balance));
    EXPECT_EQ(hub()->pillText(), u"100 XP"_s);

    tap(u"stellwick_hub_rewards"_s);
    EXPECT_NE(qobject_cast<RewardsScreen *>(topContent()), nullptr);
}

} // namespace
