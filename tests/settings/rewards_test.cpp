/*
 * Tests the XP shop in two layers: the functions that word levels, amounts and messages, and the
 * rewards screen opened through the settings with a scripted back end behind it. The screen shows
 * the wallet the back end returns, so tests change the reply and then watch balance, history and
 * buttons follow. Replies and the fake ads client have to be in place before the step that uses
 * them. Requests are counted as well, to show when the screen must not ask.
 */
#include "await.h"
#include "fake_ads_client.h"
#include "navigation/navigator.h"
#include "screens/rewards/rewards_parts.h"
#include "screens/rewards/rewards_screen.h"
#include "screens/rewards/rewards_status_pill.h"
#include "screens/rewards/rewards_texts.h"
#include "screens/settings/settings_screen.h"
#include "services/ad_service.h"
#include "settings_fixture.h"
#include "short_api_limits.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/share_bar.h"

#include <optional>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

TEST(RewardsTextsTest, LevelsAmountsAndMessages)
{
    // Grouped numbers such as "4,500" follow the default locale, so it is fixed here and does not
    // depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct
    {
        int lifetime;
        QString title;
        QString toNext;
        // Share of the way through the current level. Moving on from level n takes 100 * n XP, so
        // level 2 starts at 100 and level 3 at 300. With 150 XP, 50 of 200 are done, which is
        // 0.25; 4499 is 899 of the 900 in level 9, and 4500 starts level 10 with an empty bar.
        double share;
    } levels[] = {{0, u"Level 1 · Beginner"_s, u"100 XP to level 2"_s, 0},
        {100, u"Level 2 · Beginner"_s, u"200 XP to level 3"_s, 0},
        {150, u"Level 2 · Beginner"_s, u"150 XP to level 3"_s, 0.25},
        {4499, u"Level 9 · Focused"_s, u"1 XP to level 10"_s, 899.0 / 900},
        {4500, u"Level 10 · Disciplined"_s, u"1,000 XP to level 11"_s, 0}};
    for (const auto &c : levels) {
        const RewardsTexts::Level level = RewardsTexts::level(c.lifetime);
        EXPECT_EQ(level.title, c.title) << c.lifetime;
        EXPECT_EQ(level.toNext, c.toNext) << c.lifetime;
        EXPECT_DOUBLE_EQ(level.share, c.share) << c.lifetime;
    }
    EXPECT_EQ(RewardsTexts::level(4500).footer,
        u"Your level counts all 4,500 XP you've ever earned. Spending never lowers it."_s);
    EXPECT_EQ(RewardsTexts::amount(1250), u"+1,250 XP"_s);
    // Spending is written with the real minus sign U+2212, not a hyphen. Zero counts as positive
    // and gets a plus.
    EXPECT_EQ(RewardsTexts::amount(-50), u"\u221250 XP"_s);
    EXPECT_EQ(RewardsTexts::amount(0), u"+0 XP"_s);

    // The first value tells how the video went: empty for none shown, false for closed early, true
    // for watched. The second is the XP granted, where empty means no answer from the server and
    // zero means the daily limit is reached.
    EXPECT_EQ(
        RewardsTexts::videoMessage(std::nullopt, std::nullopt), u"No video available right now. Try again soon."_s);
    EXPECT_EQ(RewardsTexts::videoMessage(false, std::nullopt), u"Watch the whole video to earn XP."_s);
    EXPECT_EQ(RewardsTexts::videoMessage(true, std::nullopt), u"Couldn't reach the server, so no XP was added."_s);
    EXPECT_EQ(RewardsTexts::videoMessage(true, 0), u"That's all the video XP for today."_s);
    EXPECT_EQ(RewardsTexts::videoMessage(true, 10), u"+10 XP!"_s);

    XpWallet wallet;
    wallet.adXp = 10;
    // Nothing has been set for the videos left, and the default counts as none.
    EXPECT_EQ(RewardsTexts::videoButton(wallet), u"No more video XP today"_s);
    EXPECT_EQ(RewardsTexts::videosLeft(wallet), QString());
    // Counts videos, not XP: a value of 1 reads "1 video left today", while the button takes its
    // amount from adXp.
    wallet.adXpLeftToday = 1;
    EXPECT_EQ(RewardsTexts::videoButton(wallet), u"Watch a video  +10 XP"_s);
    EXPECT_EQ(RewardsTexts::videosLeft(wallet), u"1 video left today"_s);
    wallet.adXpLeftToday = 2;
    EXPECT_EQ(RewardsTexts::videosLeft(wallet), u"2 videos left today"_s);

    // The catalogue gives purchases their titles in the history.
    wallet.catalog = {XpItem{u"theme_midnight"_s, u"Midnight theme"_s, 200}};
    // A game is named by its code, and an unknown code such as "chess" falls back to "Brain game".
    // A purchase is looked up in the catalogue by id, so "gone", which is not listed, becomes "XP
    // shop".
    const std::pair<XpHistoryEntry, QString> labels[] = {
        {{u"earn_vorez"_s, u"25 min"_s, 60, {}}, u"Vorez session · 25 min"_s},
        {{u"earn_game"_s, u"flanker"_s, 20, {}}, u"Arrow Vorez"_s},
        {{u"earn_game"_s, u"chess"_s, 20, {}}, u"Brain game"_s},
        {{u"earn_challenge"_s, QString(), 100, {}}, u"Daily challenge"_s},
        {{u"earn_ad"_s, u"video"_s, 10, {}}, u"Watched a video"_s},
        {{u"spend"_s, u"theme_midnight"_s, -200, {}}, u"Midnight theme"_s},
        {{u"spend"_s, u"gone"_s, -5, {}}, u"XP shop"_s},
    };
    for (const auto &[entry, label] : labels)
        EXPECT_EQ(RewardsTexts::historyLabel(entry, wallet), label) << label.toStdString();
    EXPECT_EQ(RewardsTexts::historyTime(QDateTime(QDate(2025, 3, 3), QTime(9, 5))), u"3 Mar, 09:05"_s);
}

class RewardsScreenTest : public SettingsFixture
{
protected:
    void TearDown() override
    {
        // The ad service outlives a single test, so a fake client installed by one is taken out
        // before the fixture closes down.
        AdService::resetForTests(nullptr);
        SettingsFixture::TearDown();
    }
    // The rewards screen opened from the settings' rewards row.
    RewardsScreen *openRewards()
    {
        SettingsScreen *settings = openSettingsFromGear();
        // A googletest ASSERT can be used only in functions that return void, so the check is an
        // EXPECT followed by an early return of null.
        EXPECT_NE(settings, nullptr);
        if (!settings)
            return nullptr;
        settings->findChild<QAbstractButton *>(u"settings_xp_card"_s)->click();
        settleAll();
        EXPECT_EQ(navigator->topRoute()->content()->objectName(), u"rewards_screen"_s);
        return qobject_cast<RewardsScreen *>(navigator->topRoute()->content());
    }
    // Gives an empty string when the label is missing or hidden, so a comparison with QString()
    // means that nothing is shown.
    static QString text(QWidget *screen, const QString &key)
    {
        auto *label = screen->findChild<QLabel *>(key);
        return label && label->isVisibleTo(screen) ? label->text() : QString();
    }
    // May give null, and some tests rely on that to show that an offer is absent.
    QAbstractButton *button(QWidget *screen, const QString &key) const
    {
        return screen->findChild<QAbstractButton *>(key);
    }
    // The first click opens a confirmation as a new route, so the second button is searched for in
    // the top route and not in the screen. The item must be on offer, with its buy button present.
    void buyAndConfirm(QWidget *screen, const QString &itemId)
    {
        button(screen, u"xp_buy_"_s + itemId)->click();
        settleAll();
        button(navigator->topRoute()->content(), u"xp_buy_confirm"_s)->click();
        settleAll();
    }
    // The labels in display order, newest entry first; entries folded away are not among them.
    QStringList historyLabels(QWidget *screen) const
    {
        QStringList labels;
        for (QLabel *label : screen->findChildren<QLabel *>(u"rewards_history_label"_s))
            labels.append(label->text());
        return labels;
    }
};

// A status pill shows its whole label on one line, at most 150 wide.
void expectOneLinePill(QWidget *screen, const QString &item, const QString &label)
{
    // An ASSERT here leaves this helper but not the test that called it.
    const auto *pill = screen->findChild<RewardsStatusPill *>(u"xp_status_"_s + item);
    ASSERT_NE(pill, nullptr) << item.toStdString();
    EXPECT_EQ(pill->text(), label);
    // The text drawn equals the full label, so it was not cut short to fit.
    EXPECT_EQ(pill->shownText(), label) << "whole";
    EXPECT_LE(pill->width(), 150) << label.toStdString();
    // Less than two line heights of the pill's font, padding included, rules out a wrapped label.
    EXPECT_LT(pill->height(), 2 * QFontMetrics(Fonts::text(11, 700)).lineSpacing()) << label.toStdString();
}

TEST_F(RewardsScreenTest, StatusPillsKeepTheirLabelsOnOneLine)
{
    startSignedIn(true);
    showRootShell();
    RewardsScreen *screen = openRewards();
    ASSERT_NE(screen, nullptr);
    expectOneLinePill(screen, u"bonus_round"_s, u"After daily challenge"_s);
    expectOneLinePill(screen, u"theme_midnight"_s, u"Update the app to use this"_s);
}

TEST_F(RewardsScreenTest, APurchaseMovesTheBalanceAsTheBackEndSays)
{
    startSignedIn(true);
    // The bonus round goes on sale once the daily challenge is done; until then it has a status
    // pill in place of a price. The challenge adds nothing to the balance here: accounts without
    // it start at 100 XP too.
    awaitOrFail(controller().markDailyChallengeDone());
    showRootShell();
    RewardsScreen *screen = openRewards();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"100 XP"_s);
    EXPECT_EQ(text(screen, u"rewards_level_title"_s), u"Level 2 · Beginner"_s);
    // The pass is left out altogether, with neither a price button nor a status pill.
    EXPECT_EQ(button(screen, u"xp_buy_emergency_pass"_s), nullptr);
    EXPECT_EQ(screen->findChild<QWidget *>(u"xp_status_emergency_pass"_s), nullptr);
    EXPECT_EQ(button(screen, u"xp_buy_bonus_round"_s)->text(), u"Get · 40 XP"_s);
    expectOneLinePill(screen, u"theme_midnight"_s, u"Update the app to use this"_s);
    EXPECT_EQ(text(screen, u"rewards_history_empty"_s),
        u"Nothing yet. Finish a vorez session or play a game to earn your first XP."_s);

    // Cancelled, nothing is bought.
    button(screen, u"xp_buy_bonus_round"_s)->click();
    settleAll();
    // Leaves the confirmation by going back. The spend request must be sent by the confirm button,
    // not by the first click.
    navigator->maybePop();
    settleAll();
    EXPECT_TRUE(backend->requestsTo(u"/api/xp/spend"_s).isEmpty());

    buyAndConfirm(screen, u"bonus_round"_s);
    EXPECT_EQ(navigator->currentSnackBarText(), u"Bonus round: done!"_s);
    // 100 less the price of 40. The level below stays the same because it rests on XP earned,
    // which spending does not touch.
    EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"60 XP"_s);
    EXPECT_EQ(historyLabels(screen), QStringList{u"Bonus round"_s});
    EXPECT_EQ(screen->findChild<QLabel *>(u"rewards_history_amount"_s)->text(), u"\u221240 XP"_s);
    expectOneLinePill(screen, u"bonus_round"_s, u"Unlocked today"_s);
    // The level counts all XP ever earned.
    EXPECT_EQ(text(screen, u"rewards_level_title"_s), u"Level 2 · Beginner"_s);

    // The desktop has no videos.
    button(screen, u"rewards_watch_for_xp"_s)->click();
    settleAll();
    EXPECT_EQ(navigator->currentSnackBarText(), u"No video available right now. Try again soon."_s);
    // With no video to watch, no reward may be claimed from the back end either.
    EXPECT_TRUE(backend->requestsTo(u"/api/xp/ad-reward"_s).isEmpty());
}

TEST_F(RewardsScreenTest, EachRefusalHasItsMessage)
{
    startSignedIn(true);
    awaitOrFail(controller().markDailyChallengeDone());
    showRootShell();
    RewardsScreen *screen = openRewards();
    ASSERT_NE(screen, nullptr);
    // The code in the reply decides the message, not the status alone: two of these are 409 with
    // different texts. An unknown code and a plain 500 share the general message, and the reply
    // that never comes is reported as a connection problem.
    const std::pair<ScriptedReply, QString> refusals[] = {
        {{402, Json{{"code", "NOT_ENOUGH_XP"}}}, u"Not enough XP yet."_s},
        {{400, Json{{"code", "NOT_FOR_SALE"}}}, u"This is no longer for sale."_s},
        {{409, Json{{"code", "SOMETHING_ELSE"}}}, u"Something went wrong. Nothing was charged."_s},
        {{500, Json::object()}, u"Something went wrong. Nothing was charged."_s},
        {{200, Json::object(), 0, true}, u"Can't reach the server. Check your connection."_s},
        {{409, Json{{"code", "ALREADY_OWNED"}}}, u"You already have this."_s},
    };
    for (const auto &[reply, message] : refusals) {
        backend->script("POST", u"/api/xp/spend"_s, reply);
        // Shortens the request limits for the silent reply, so the test need not wait out the
        // normal ones. The optional is destroyed at the end of the round, which restores them for
        // the next refusal.
        std::optional<ShortApiLimits> unanswered;
        if (reply.noAnswer)
            unanswered.emplace();
        // The offer has to survive the previous refusal, or the next purchase could not be tried.
        ASSERT_NE(button(screen, u"xp_buy_bonus_round"_s), nullptr) << message.toStdString();
        buyAndConfirm(screen, u"bonus_round"_s);
        // Settling alone may be too early for the silent reply: the screen stays busy until the
        // time limit ends the request.
        EXPECT_TRUE(waitUntil([&] { return !screen->busy(); }));
        settleAll();
        EXPECT_EQ(navigator->currentSnackBarText(), message) << message.toStdString();
        EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"100 XP"_s);
        // On a busy machine the short limit may end the request before it reaches the back end,
        // which would then keep the silent reply for the next step's request.
        backend->clearScripts();
    }
}

TEST_F(RewardsScreenTest, APriceAboveTheBalanceAndAShopWithOnlyThePass)
{
    // Earned 150 and spent 130 leaves 20. The level bar uses the 150, which is a quarter of level
    // 2, while the shop uses the 20: a price of 40 is out of reach by 20. No videos are left for
    // today.
    const Json wallet{{"balance", 20}, {"lifetime", 150}, {"spent", 130}, {"adXp", 10}, {"adXpLeftToday", 0},
        {"catalog", Json::array({Json{{"id", "bonus_round"}, {"title", "Bonus round"}, {"price", 40}}})},
        {"history", Json::array()}};
    startSignedIn(true);
    awaitOrFail(controller().markDailyChallengeDone());
    showRootShell();
    // Scripted just before the screen opens, so that the wallet it fetches is this one.
    backend->script("GET", u"/api/xp/wallet"_s, {200, wallet});
    RewardsScreen *screen = openRewards();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"20 XP"_s);
    EXPECT_DOUBLE_EQ(screen->findChild<ShareBar *>(u"rewards_level_bar"_s)->fill(), 0.25);
    QAbstractButton *buy = button(screen, u"xp_buy_bonus_round"_s);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->text(), u"40 XP"_s);
    EXPECT_FALSE(buy->isEnabled());
    // Searched inside the item's own card, because the subtitle's name is not tied to one item.
    EXPECT_EQ(text(screen->findChild<QWidget *>(u"xp_item_bonus_round"_s), u"xp_item_subtitle"_s), u"20 XP to go"_s);
    EXPECT_FALSE(button(screen, u"rewards_watch_for_xp"_s)->isEnabled());
    EXPECT_EQ(text(screen, u"rewards_videos_left"_s), QString());
}

TEST_F(RewardsScreenTest, VideosEarnXpAndTheHistoryFolds)
{
    // Ownership passes to the ad service, and the plain pointer is kept to change the outcome
    // between videos. It stays valid until the tear-down replaces the client.
    auto fake = std::make_unique<FakeAdsClient>();
    FakeAdsClient *client = fake.get();
    AdService::resetForTests(std::move(fake));
    startSignedIn(true);
    showRootShell();
    RewardsScreen *screen = openRewards();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen, u"rewards_videos_left"_s), u"5 videos left today"_s);

    // The ad closes without a reward, so this attempt earns nothing and does not use up one of the
    // five videos.
    client->rewarded = FakeAdsClient::Rewarded::closeEarly;
    button(screen, u"rewards_watch_for_xp"_s)->click();
    settleAll();
    EXPECT_EQ(navigator->currentSnackBarText(), u"Watch the whole video to earn XP."_s);

    client->rewarded = FakeAdsClient::Rewarded::earnAndClose;
    // Five videos at 10 XP raise the balance from 100 to 150 and use up the day's allowance, after
    // which the button is disabled.
    for (int video = 0; video < 5; ++video) {
        button(screen, u"rewards_watch_for_xp"_s)->click();
        settleAll();
        EXPECT_EQ(navigator->currentSnackBarText(), u"+10 XP!"_s);
    }
    EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"150 XP"_s);
    EXPECT_EQ(button(screen, u"rewards_watch_for_xp"_s)->accessibleName(), u"No more video XP today"_s);
    EXPECT_FALSE(button(screen, u"rewards_watch_for_xp"_s)->isEnabled());
    EXPECT_EQ(text(screen, u"rewards_videos_left"_s), QString());
    EXPECT_EQ(historyLabels(screen).size(), 5);
    // Five entries fit without folding, so there is no button to show more.
    EXPECT_EQ(button(screen, u"rewards_history_all"_s), nullptr);

    // Puts the bonus round on sale. Buying it adds the sixth history entry, which is what makes
    // the list fold.
    awaitOrFail(controller().markDailyChallengeDone());
    settleAll();
    buyAndConfirm(screen, u"bonus_round"_s);
    EXPECT_EQ(historyLabels(screen).first(), u"Bonus round"_s);
    EXPECT_EQ(historyLabels(screen).last(), u"Watched a video"_s);
    // The purchase enters at the top and the oldest video drops out of sight, so five rows remain
    // while the button counts six.
    EXPECT_EQ(historyLabels(screen).size(), 5);
    QAbstractButton *all = button(screen, u"rewards_history_all"_s);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(), u"See all (6)"_s);
    all->click();
    settleAll();
    // Unfolding shows the hidden row and removes the button, as there is nothing more to open.
    EXPECT_EQ(historyLabels(screen).size(), 6);
    EXPECT_EQ(button(screen, u"rewards_history_all"_s), nullptr);
}

// Played games are the desktop's earned rows; their green amounts read on the light page too.
TEST_F(RewardsScreenTest, EarnedActivityRowsReadInBothThemes)
{
    startSignedIn(true);
    // Two games with different amounts, recorded in this order, so the order of the rows can be
    // told from their XP.
    for (const auto &[game, xp] : {std::pair{CognitiveGameType::stroop, 45}, {CognitiveGameType::digitSpan, 25}}) {
        awaitOrFail(controller().recordCognitiveGameResult(
            {.gameType = game, .gameName = displayName(game), .gameCode = code(game), .score = 700, .xpEarned = xp}));
    }
    showRootShell();
    navigator->resize(1200, 900);
    RewardsScreen *screen = openRewards();
    ASSERT_NE(screen, nullptr);
    QStringList amounts;
    for (QLabel *amount : screen->findChildren<QLabel *>(u"rewards_history_amount"_s))
        amounts.append(amount->text());
    // The later game comes first.
    EXPECT_EQ(amounts, (QStringList{u"+25 XP"_s, u"+45 XP"_s}));
    auto *row = screen->findChild<QWidget *>(u"rewards_history_row"_s);
    ASSERT_NE(row, nullptr);
    // The history lies far down the page, so it is scrolled into view before the picture is taken.
    screen->findChild<QScrollArea *>()->ensureWidgetVisible(row);
    settleAll();
    saveScreenshot(*navigator, u"rewards_activity"_s);
}

TEST_F(RewardsScreenTest, ScrollingOnPastTheTopReloadsTheWallet)
{
    startSignedIn(true);
    showRootShell();
    RewardsScreen *screen = openRewards();
    ASSERT_NE(screen, nullptr);
    // A low window makes the list overflow. Without a scroll range there would be no difference
    // between scrolling up and pulling past the top.
    navigator->resize(1200, 320);
    settleAll();
    auto *scroll = screen->findChild<QScrollArea *>();
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    // A wheel turned over the list; a sent wheel event is not passed up from a child, so it goes
    // to the list's viewport, where a real one ends up.
    const auto turn = [&](int notches, bool settled = true) {
        const QPointF at(40, 40);
        QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        if (settled)
            settleAll();
    };
    const auto fetches = [&] { return backend->requestsTo(u"/api/xp/wallet"_s).size(); };
    // Opening the screen has already fetched the wallet, so later counts are taken relative to
    // this one.
    const qsizetype opened = fetches();
    // The balance of 70 differs from the 100 on screen, so the text alone tells whether a reload
    // took place.
    backend->script("GET", u"/api/xp/wallet"_s,
        {200,
            Json{{"balance", 70}, {"lifetime", 100}, {"spent", 30}, {"adXp", 10}, {"adXpLeftToday", 5},
                {"catalog", Json::array()}, {"history", Json::array()}}});

    // Scrolling up to the top, then one notch past it, then turning back down asks for nothing.
    bar->setValue(bar->maximum());
    // One notch from the bottom must not reach the top, which shows that ordinary scrolling has
    // room to happen first.
    turn(1);
    EXPECT_GT(bar->value(), bar->minimum());
    bar->setValue(bar->minimum());
    // At the top already, this is the first notch past it. The turn down cancels it, so the upward
    // turn that follows counts as a first notch again and still fetches nothing.
    turn(1);
    turn(-1);
    bar->setValue(bar->minimum());
    turn(1);
    EXPECT_EQ(fetches(), opened);
    EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"100 XP"_s);

    // The second notch past the top reloads.
    turn(1);
    EXPECT_EQ(fetches(), opened + 1);
    EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"70 XP"_s);

    // A failed reload keeps the wallet shown.
    backend->script("GET", u"/api/xp/wallet"_s, {503, Json::object()});
    // Two notches in one event are enough for a reload, the same as two single ones in a row.
    turn(2);
    EXPECT_EQ(fetches(), opened + 2);
    EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"70 XP"_s);
    // The unavailable card is for a screen with no wallet to show, not for a failed refresh of one
    // already loaded.
    EXPECT_FALSE(screen->findChild<QWidget *>(u"rewards_wallet_unavailable"_s)->isVisibleTo(screen));

    // While a reload runs the list says so, and a second pull starts no second fetch.
    auto *refreshing = screen->findChild<QWidget *>(u"rewards_refreshing"_s);
    // Not settled, so the request is still open and the refreshing line can be seen. The next pull
    // arrives during that time and is ignored, which leaves one more fetch in total.
    turn(2, false);
    EXPECT_TRUE(refreshing->isVisibleTo(screen));
    turn(2, false);
    settleAll();
    EXPECT_EQ(fetches(), opened + 3);
    EXPECT_FALSE(refreshing->isVisibleTo(screen));
}

TEST_F(RewardsScreenTest, WithoutAWalletTheUnavailableCardOffersTryAgain)
{
    // Scripted before the sign-in, so that a wallet request made ahead of the screen fails as well
    // and leaves nothing to show.
    backend->script("GET", u"/api/xp/wallet"_s, {503, Json::object(), 0, false, 10});
    startSignedIn(true);
    showRootShell();
    RewardsScreen *screen = openRewards();
    ASSERT_NE(screen, nullptr);
    settleAll();
    EXPECT_TRUE(screen->findChild<QWidget *>(u"rewards_wallet_unavailable"_s)->isVisibleTo(screen));
    EXPECT_FALSE(screen->findChild<QWidget *>(u"rewards_xp_balance"_s)->isVisibleTo(screen));
    // The level is known although no wallet has arrived, so it must not wait for the fetch.
    EXPECT_EQ(text(screen, u"rewards_level_title"_s), u"Level 2 · Beginner"_s);

    // With the failing reply removed, the back end answers in its normal way, and the retry can
    // bring in the 100 XP and hide the card.
    backend->clearScripts();
    button(screen, u"rewards_try_again"_s)->click();
    settleAll();
    EXPECT_FALSE(screen->findChild<QWidget *>(u"rewards_wallet_unavailable"_s)->isVisibleTo(screen));
    EXPECT_EQ(text(screen, u"rewards_xp_balance"_s), u"100 XP"_s);
}

} // namespace
