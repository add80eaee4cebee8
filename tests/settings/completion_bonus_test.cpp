/*
 * Takes the bonus card of the completion screen through a rewarded video, a POST to the test
 * backend and the change in total XP. A tap or claim() plays a video on the FakeAdsClient, and an
 * earned reward is then claimed from the backend, whose answer decides what the card, the snack
 * bar and the stats show. Tests pick the video's outcome and script the reply before tapping, then
 * let the work finish with settleAll(). The last two tests close the page midway: the bonus must
 * still be counted, without a notice from the closed page.
 */
#include "await.h"
#include "fake_ads_client.h"
#include "navigation/navigator.h"
#include "screens/completion/completion_bonus_area.h"
#include "screens/completion/completion_screen.h"
#include "screenshots.h"
#include "services/ad_service.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class CompletionBonusTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        auto fake = std::make_unique<FakeAdsClient>();
        client = fake.get();
        AdService::resetForTests(std::move(fake));
    }
    void TearDown() override
    {
        AdService::resetForTests(nullptr);
        SettingsFixture::TearDown();
    }
    // The bonus on a page of its own over a first page.
    CompletionBonusArea *showBonus()
    {
        navigator = std::make_unique<Navigator>();
        navigator->setHome(new QWidget);
        // The page belongs to its route once pushed, so the returned pointer is good only until
        // that route is removed, unless the area is detached first.
        auto *area = new CompletionBonusArea(controller());
        route = navigator->pushRoute(RouteKind::page, area);
        navigator->resize(480, 800);
        navigator->show();
        settleAll();
        return area;
    }
    QString doneText(CompletionBonusArea *area) const
    {
        auto *done = area->findChild<QLabel *>(u"completion_bonus_done"_s);
        // The label exists from the start and is hidden until a claim has ended, so an empty
        // string means not done yet. Visibility is asked relative to the area, whatever the state
        // of the window around it.
        return done->isVisibleTo(area) ? done->text() : QString();
    }
    QAbstractButton *card(CompletionBonusArea *area) const
    {
        return area->findChild<QAbstractButton *>(u"completion_bonus_card"_s);
    }

    FakeAdsClient *client = nullptr;
    Route *route = nullptr;
};

TEST_F(CompletionBonusTest, TheDesktopShowsNoBonus)
{
    // The screen leaves the area out on the desktop, which is why the other tests build
    // CompletionBonusArea themselves.
    CompletionScreen screen(VorezSession{}, controller().notes(), {}, {}, {});
    EXPECT_EQ(screen.findChild<CompletionBonusArea *>(), nullptr);
}

TEST_F(CompletionBonusTest, AClaimAddsTheBonusOnce)
{
    startSignedIn(true);
    // The total is compared with this starting value, so the tests don't depend on how much XP the
    // signed-in user already has.
    const int before = controller().stats().totalXp;
    // Holding the video open keeps the first claim running, so the claim() after the tap must be
    // ignored and the count stays at 1.
    client->rewarded = FakeAdsClient::Rewarded::hold;
    CompletionBonusArea *area = showBonus();
    card(area)->click();
    area->claim();
    EXPECT_EQ(client->rewardedShown, 1);
    EXPECT_TRUE(area->claiming());
    // Closed without the reward: the card can be used again.
    client->heldDismiss();
    EXPECT_FALSE(area->claiming());

    client->rewarded = FakeAdsClient::Rewarded::earnAndClose;
    card(area)->click();
    settleAll();
    EXPECT_TRUE(area->claimed());
    EXPECT_EQ(doneText(area), u"\u2713 +20 bonus XP added"_s);
    saveScreenshot(*navigator, u"completion_bonus_claimed"_s);
    EXPECT_FALSE(card(area)->isVisibleTo(area));
    EXPECT_EQ(navigator->currentSnackBarText(), u"+20 bonus XP added"_s);
    EXPECT_EQ(controller().stats().totalXp, before + 20);
    // Two videos were played but only one request was sent: closing a video without the reward
    // never reaches the server.
    EXPECT_EQ(backend->requestsTo(u"/api/interceptions/reward"_s).size(), 1);
    area->claim();
    // Still the two videos from before, since a claimed bonus can't start a third.
    EXPECT_EQ(client->rewardedShown, 2);
}

TEST_F(CompletionBonusTest, NoVideoNoServerAndABonusAlreadyGiven)
{
    startSignedIn(true);
    CompletionBonusArea *area = showBonus();
    client->rewarded = FakeAdsClient::Rewarded::failToShow;
    card(area)->click();
    settleAll();
    EXPECT_EQ(navigator->currentSnackBarText(), u"No video is available right now. Try again later."_s);
    EXPECT_FALSE(area->claiming());
    // On the light theme's grey the notice takes dark letters.
    AppColors::setDark(false);
    area->claim();
    settleAll();
    saveScreenshot(*navigator, u"completion_no_video_light"_s);
    // The theme is set for the whole application, so it is put back to dark before the test goes
    // on.
    AppColors::setDark(true);

    client->rewarded = FakeAdsClient::Rewarded::earnAndClose;
    // The video is earned but the server refuses, so the card stays visible and the claim can be
    // tried again.
    backend->script("POST", u"/api/interceptions/reward"_s, {503, Json::object()});
    card(area)->click();
    settleAll();
    EXPECT_EQ(navigator->currentSnackBarText(), u"Could not reach the server. Try again in a moment."_s);
    EXPECT_FALSE(area->claimed());
    EXPECT_TRUE(card(area)->isVisibleTo(area));

    // A successful reply that grants 0 XP means the bonus was given earlier. The card then ends in
    // its done state instead of offering another try.
    backend->script("POST", u"/api/interceptions/reward"_s, {200, Json{{"xpGranted", 0}}});
    card(area)->click();
    settleAll();
    EXPECT_EQ(navigator->currentSnackBarText(), u"The bonus was already claimed for this session."_s);
    EXPECT_EQ(doneText(area), u"\u2713 Bonus already claimed"_s);
}

TEST_F(CompletionBonusTest, AClaimEndingAfterTheScreenClosedChangesNothingOnIt)
{
    startSignedIn(true);
    const int before = controller().stats().totalXp;
    backend->script("POST", u"/api/interceptions/reward"_s, {200, Json{{"xpGranted", 20}}, 300});
    CompletionBonusArea *area = showBonus();
    card(area)->click();
    // A QPointer turns null when its widget is destroyed, so it can tell later whether the area is
    // still alive.
    const QPointer<CompletionBonusArea> watched(area);
    // Taken off the navigator but kept alive, as a screen that is closing.
    area->setParent(nullptr);
    // This has to come after the detaching, because removing the route would otherwise destroy the
    // area along with it.
    navigator->removeRoute(route);
    settleAll();
    // The XP reaches the controller although the page that asked for it is closed.
    ASSERT_TRUE(waitUntil([&] { return controller().stats().totalXp == before + 20; }));
    settleAll();
    ASSERT_FALSE(watched.isNull());
    EXPECT_FALSE(area->claimed());
    EXPECT_EQ(navigator->currentSnackBarText(), QString());
    // With no parent left, nothing else would free the area.
    delete area;
}

TEST_F(CompletionBonusTest, AVideoWatchedAfterTheScreenClosedIsStillClaimed)
{
    startSignedIn(true);
    const int before = controller().stats().totalXp;
    client->rewarded = FakeAdsClient::Rewarded::hold;
    CompletionBonusArea *area = showBonus();
    card(area)->click();
    const QPointer<CompletionBonusArea> watched(area);
    navigator->removeRoute(route);
    // Deferred deletions normally wait for the event loop; this carries them out at once, so the
    // area is really gone before the video ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(watched.isNull());
    // The reward callback must outlive the widget, or the call below would have nothing to run.
    ASSERT_TRUE(client->heldEarn);

    // The video names a reward of 10, yet the total rises by 20, so the amount added is not taken
    // from the video.
    client->heldEarn({10, u"xp"_s});
    client->heldDismiss();
    ASSERT_TRUE(waitUntil([&] { return controller().stats().totalXp == before + 20; }));
    EXPECT_EQ(backend->requestsTo(u"/api/interceptions/reward"_s).size(), 1);
    settleAll();
    EXPECT_EQ(navigator->currentSnackBarText(), QString());
}

} // namespace
