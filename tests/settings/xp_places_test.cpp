#include "await.h"
#include "desktop/elided_line.h"
#include "fake_desktop_host.h"
#include "games/views/connections/connections_game.h"
#include "games/views/connections/connections_registration.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "games/views/quiz_level/quiz_level_game.h"
#include "games/views/quiz_level/quiz_level_registration.h"
#include "games/views/quiz_level/quiz_level_run.h"
#include "micro_challenge_solving.h"
#include "models/cognitive_game_result.h"
#include "models/vorez_activity_type.h"
#include "models/vorez_mode.h"
#include "navigation/navigator.h"
#include "screens/main_shell.h"
#include "screens/rewards/rewards_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/streak/streak_screen.h"
#include "services/api_service.h"
#include "settings_fixture.h"
#include "shown_text.h"
#include "state/vorez_controller.h"
#include "widgets/desk/desk_pill.h"
#include "widgets/settings_list/settings_tile.h"

#include <algorithm>
#include <memory>
#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What the places that show XP, level and streak should read: whether today saw any activity, the
// streak as shown (a stored 0 reads 1 on a day with activity), the stored streak, the XP wallet's
// balance (also its lifetime: nothing is spent here; -1 while no wallet is known) and the device's
// own XP total.
struct Figures
{
    bool activeToday;
    int shownStreak;
    int storedStreak;
    int wallet;
    int local;
};

QString days(int n)
{
    return n == 1 ? u"1 day"_s : QString::number(n) + u" days"_s;
}

int levelOf(int xp)
{
    int level = 1;
    for (int next = 100; xp >= next; next += 100 * level)
        ++level;
    return level;
}

QString settingsLine(int wallet, int local)
{
    const QString level = u"Level %1 · Beginner"_s.arg(levelOf(wallet < 0 ? local : wallet));
    return wallet < 0 ? level : u"%1 XP to spend · "_s.arg(wallet) + level;
}

// A new user at the back end's first figures, then an early end through the exit puzzle, a
// campaign level and the daily word puzzle, read in every place of each form after each step.
class XpPlacesTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        registerQuizLevelGames();
        registerConnectionsGame();
    }
    void TearDown() override
    {
        streak.reset();
        settings.reset();
        SettingsFixture::TearDown();
    }

    void showForm(bool phone)
    {
        if (phone)
            usePhoneForm();
        startSignedIn(!phone);
        shell = showRootShell();
        if (phone)
            navigator->resize(400, 860);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
        settleAll();
        // Screens a person opens from the shell, kept open beside it: they follow the state object.
        settings = std::make_unique<SettingsScreen>(controller());
        streak = std::make_unique<StreakScreen>(controller());
    }

    template <typename T = QWidget> T *find(const QString &key) const { return navigator->findChild<T *>(key); }
    void press(const QString &key)
    {
        auto *button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
        settleAll();
    }
    QWidget *topContent() const { return navigator->topRoute()->content(); }
    int lastLoggedXp() const
    {
        return int(backend->requestsTo(u"/api/brain/log"_s).last().json().value("xpEarned", -1));
    }

    // Lets the views catch up; while the back end holds answers back, without waiting for them.
    void settleViews()
    {
        if (!answersHeld) {
            settleAll();
            return;
        }
        flushStore();
        settle();
    }

    // Every place of the shown form, as "place: text".
    QStringList places()
    {
        QStringList shown;
        if (shell->sidebar()) {
            shell->selectTab(MainShell::home);
            settleViews();
            shown << u"sidebar: "_s + find<ElidedLine>(u"sidebar_streak"_s)->text()
                  << u"header: "_s + find<QAbstractButton>(u"home_streak"_s)->text() + u", "_s
                    + find<DeskPill>(u"home_xp"_s)->label();
            shell->vorezSubTab().setValue(1);
            shell->selectTab(MainShell::vorez);
            settleViews();
            shown << u"hub: "_s + find<QAbstractButton>(u"hub_xp_1"_s)->text()
                  << u"progress: "_s + find(u"desktop_stat_tile_3"_s)->accessibleName();
        } else {
            shell->selectTab(MainShell::home);
            settleViews();
            shown << u"home: "_s + find(u"home_streak_chip"_s)->accessibleName();
            shell->vorezSubTab().setValue(1);
            shell->selectTab(MainShell::vorez);
            settleViews();
            const QList<QLabel *> minis = navigator->findChildren<QLabel *>(u"progress_mini_value"_s);
            const QList<QLabel *> allTime = navigator->findChildren<QLabel *>(u"progress_all_time_value"_s);
            shown << u"hub: "_s + find<QAbstractButton>(u"stellwick_hub_rewards"_s)->text()
                  << u"progress: "_s + minis.value(0)->text() + u", all time "_s + allTime.value(3)->text();
        }
        shell->selectTab(MainShell::home);
        settleViews();
        const QList<QLabel *> numbers = streak->findChildren<QLabel *>(u"streak_number_value"_s);
        shown << u"settings: "_s
                + settings->findChild<SettingsTile *>(u"settings_xp_card"_s)->subtitle().value_or(u"-"_s)
              << u"streak: "_s + shownText(streak.get(), u"streak_number"_s) + u", total "_s + numbers.value(3)->text();
        return shown;
    }
    QStringList expected(const Figures &f) const
    {
        const QString wallet = f.wallet < 0 ? u"Rewards"_s : QString::number(f.wallet) + u" XP"_s;
        QStringList shown;
        if (shell->sidebar()) {
            shown << u"sidebar: "_s + days(f.shownStreak) + u" · "_s + wallet
                  << u"header: "_s + QString::number(f.shownStreak) + u"-day streak, "_s + wallet << u"hub: "_s + wallet
                  << u"progress: Streak: "_s + days(f.storedStreak);
        } else {
            const QString chip = f.shownStreak == 0
                ? u"No streak yet"_s
                : u"%1-day streak, %2"_s.arg(f.shownStreak).arg(f.activeToday ? u"today done"_s : u"not done today"_s);
            shown << u"home: "_s + chip + u". Open streak"_s << u"hub: "_s + wallet
                  << u"progress: "_s + days(f.storedStreak) + u", all time "_s + QString::number(f.local);
        }
        shown << u"settings: "_s + settingsLine(f.wallet, f.local)
              << u"streak: "_s + QString::number(f.shownStreak) + u", total "_s + QString::number(f.local);
        return shown;
    }

    // Starts a session the user may end early, then ends it through the exit puzzle; gives the
    // puzzle's XP.
    int endSessionEarly(const QString &shot)
    {
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
        settleAll();
        if (shell->sidebar()) {
            press(u"session_end"_s);
            press(u"end_session_solve"_s);
        } else {
            press(u"active_vorez_exit_banner"_s);
            press(u"emergency_exit_solve"_s);
        }
        auto *puzzle = qobject_cast<MicroChallengeScreen *>(topContent());
        EXPECT_NE(puzzle, nullptr);
        if (!puzzle)
            return 0;
        solveMicroChallenge(puzzle->run(), 3);
        settleAll();
        const int xp = lastLoggedXp();
        saveScreenshot(*navigator, shot);
        puzzle->findChild<QAbstractButton *>(u"micro_result_close"_s)->click();
        settleAll();
        EXPECT_FALSE(controller().activeSession().has_value());
        return xp;
    }

    // Clears mental-maths level 1 with every answer right and reads the result sheet.
    int clearMentalMathsLevel(const QString &shot)
    {
        GameParams params;
        params.controller = &controller();
        params.campaignLevel = 1;
        auto *game = qobject_cast<QuizLevelGame *>(GameRegistry::create(CognitiveGameType::mentalMath, params));
        navigator->pushRoute(RouteKind::page, game);
        settleAll();
        press(u"level_intro_start"_s);
        for (int i = 0; i < game->run().questionCount(); ++i) {
            press(u"quiz_option_"_s + game->run().question().answer);
            press(u"quiz_next"_s);
        }
        const int xp = lastLoggedXp();
        EXPECT_EQ(shownText(navigator.get(), u"game_result_xp_value"_s), u"+"_s + QString::number(xp));
        saveScreenshot(*navigator, shot);
        press(u"game_result_levels"_s);
        return xp;
    }

    // Solves the daily word puzzle without a mistake: it ends on its own view, not the sheet.
    int solveWordPuzzle()
    {
        GameParams params;
        params.controller = &controller();
        auto *page
            = qobject_cast<ConnectionsGame *>(GameRegistry::create(CognitiveGameType::stellwickConnections, params));
        navigator->pushRoute(RouteKind::page, page);
        settleAll();
        for (const ConnectionsGroup &group : page->run().puzzle().groups) {
            for (const QString &word : group.words)
                press(u"connections_word_"_s + word);
            press(u"connections_submit"_s);
        }
        EXPECT_TRUE(waitUntil([page] { return page->isFinished(); }));
        EXPECT_EQ(topContent(), page) << "the puzzle shows its own end, no result sheet";
        const int xp = lastLoggedXp();
        navigator->removeRoute(navigator->routeOf(page));
        settleAll();
        return xp;
    }

    void playThrough(bool phone)
    {
        const QString form = phone ? u"phone"_s : u"desktop"_s;
        showForm(phone);
        // The desktop reads the back end's first figures for a new account at start; the phone form
        // starts no back-end work and shows its fresh totals until the first activity re-reads them.
        EXPECT_EQ(places(), phone ? expected({false, 0, 0, -1, 0}) : expected({false, 1, 1, 100, 100}));

        // The puzzle's XP comes in first (the day's first activity re-reads the account), then the
        // early end takes 50 XP and the stored streak; today's activity still shows a streak of 1.
        const int puzzle = endSessionEarly(u"xp_places_%1_exit_puzzle"_s.arg(form));
        int total = 100 + puzzle - 50;
        EXPECT_EQ(backend->xpOf(u"ada@example.com"_s), total);
        EXPECT_EQ(places(), expected({true, 1, 0, total, total}));
        saveScreenshot(*navigator, u"xp_places_%1_after_early_end"_s.arg(form));

        // Later results of the day count in every place, and the wallet read again once the back end
        // has logged each one agrees.
        total += clearMentalMathsLevel(u"xp_places_%1_result_sheet"_s.arg(form));
        EXPECT_EQ(places(), expected({true, 1, 0, total, total}));
        total += solveWordPuzzle();
        EXPECT_EQ(controller().stats().totalXp, total);
        EXPECT_EQ(backend->xpOf(u"ada@example.com"_s), total) << "the back end has every result";
        EXPECT_EQ(controller().xpWallet()->balance, total);
        EXPECT_EQ(places(), expected({true, 1, 0, total, total}));
        saveScreenshot(*navigator, u"xp_places_%1_after_games"_s.arg(form));

        // Opening Rewards fetches the wallet once more; nothing moves.
        navigator->pushRoute(RouteKind::page, new RewardsScreen(controller()));
        settleAll();
        EXPECT_EQ(shownText(topContent(), u"rewards_xp_balance"_s), QString::number(total) + u" XP"_s);
        EXPECT_EQ(shownText(topContent(), u"rewards_rank_level"_s), QString::number(levelOf(total)));
        saveScreenshot(*navigator, u"xp_places_%1_rewards"_s.arg(form));
        navigator->removeRoute(navigator->topRoute());
        settleAll();
        EXPECT_EQ(places(), expected({true, 1, 0, total, total}));
    }

    // A game whose log the back end has not answered yet. The phone's streak counts a game of today
    // at once; the desktop's is the account's.
    static Figures played(bool phone, int xp)
    {
        return phone ? Figures{true, 1, 0, xp, xp} : Figures{false, 1, 1, xp, xp};
    }

    // The desktop shows the balance in Home's header and the sidebar, the phone on its hub's pill.
    void saveXpFigure(bool phone, const QString &shot)
    {
        shell->selectTab(phone ? MainShell::vorez : MainShell::home);
        settleViews();
        saveScreenshot(*navigator, shot);
    }

    // Reaction Test, Stroop and Digit Span finish one after another while the back end is slow to
    // answer their logs: each shows in every place at once. Once the answers are in, the wallet read
    // again is what shows, here a figure the device could not have summed (XP earned elsewhere).
    void threeGamesInARow(bool phone)
    {
        const QString form = phone ? u"phone"_s : u"desktop"_s;
        showForm(phone);
        awaitOrFail(controller().refreshXpWallet());
        settleAll();
        const int streak = phone ? 0 : 1;
        EXPECT_EQ(places(), expected({false, streak, streak, 100, 100}));

        backend->holdAnswers("POST", u"/api/brain/log"_s);
        answersHeld = true;
        const int walletReads = int(backend->requestsTo(u"/api/xp/wallet"_s).size());
        std::vector<QCoro::Task<int>> recordings;
        int total = 100;
        for (const auto &[game, xp] : {std::pair{CognitiveGameType::reactionTest, 21},
                 std::pair{CognitiveGameType::stroop, 45}, std::pair{CognitiveGameType::digitSpan, 25}}) {
            SCOPED_TRACE(memberName(game).toStdString());
            recordings.push_back(controller().recordCognitiveGameResult(
                CognitiveGameResult{.gameType = game, .gameName = memberName(game), .xpEarned = xp}));
            ASSERT_TRUE(waitUntil(
                [&] { return std::size_t(backend->requestsTo(u"/api/brain/log"_s).size()) == recordings.size(); }));
            total += xp;
            EXPECT_EQ(places(), expected(played(phone, total)));
        }
        saveXpFigure(phone, u"xp_places_%1_three_games"_s.arg(form));
        EXPECT_EQ(int(backend->requestsTo(u"/api/xp/wallet"_s).size()), walletReads) << "no answer yet, no re-read";

        backend->setXpBalance(u"ada@example.com"_s, 250);
        answersHeld = false;
        backend->releaseHeld();
        for (QCoro::Task<int> &recording : recordings)
            awaitOrFail(std::move(recording));
        settleAll();
        EXPECT_GT(int(backend->requestsTo(u"/api/xp/wallet"_s).size()), walletReads);
        EXPECT_EQ(places(), expected({true, 1, 1, 250, 250}));
        saveXpFigure(phone, u"xp_places_%1_three_games_answered"_s.arg(form));
    }

    // A game, then Rewards opened before the back end has answered the game's log, its wallet read
    // answered without the game (begun before the log arrived): the balance line, the shop rows and
    // every place that shows the balance read the device's figure, which never drops.
    void rewardsOpenedBeforeTheLogsAnswer(bool phone)
    {
        const QString form = phone ? u"phone"_s : u"desktop"_s;
        showForm(phone);
        // The answers wait for the test, however busy the machine.
        ApiService::resetForTests(backend->baseUrl());
        awaitOrFail(ApiService::instance().init());
        // Nothing to spend yet; the bonus round is for sale once today's challenge is done.
        backend->setXpBalance(u"ada@example.com"_s, 0);
        awaitOrFail(controller().markDailyChallengeDone());
        awaitOrFail(controller().refreshXpWallet());
        settleAll();
        backend->holdAnswers("POST", u"/api/brain/log"_s);
        answersHeld = true;
        QCoro::Task<int> recording = controller().recordCognitiveGameResult(CognitiveGameResult{
            .gameType = CognitiveGameType::stroop, .gameName = memberName(CognitiveGameType::stroop), .xpEarned = 30});
        ASSERT_TRUE(waitUntil([this] { return backend->requestsTo(u"/api/brain/log"_s).size() == 1; }));
        lowestBalance = 30;
        QObject::connect(&controller(), &ChangeNotifier::changed, navigator.get(),
            [this] { lowestBalance = std::min(lowestBalance, controller().xpBalance().value_or(-1)); });

        const Json bonusRound{{"id", "bonus_round"}, {"title", "Bonus round"}, {"price", 40}, {"kind", "perk"}};
        backend->script("GET", u"/api/xp/wallet"_s,
            {.body = Json{{"balance", 0}, {"lifetime", 0}, {"spent", 0}, {"catalog", Json::array({bonusRound})}}});
        const int walletReads = int(backend->requestsTo(u"/api/xp/wallet"_s).size());
        navigator->pushRoute(RouteKind::page, new RewardsScreen(controller()));
        ASSERT_TRUE(waitUntil([&] {
            return backend->requestsTo(u"/api/xp/wallet"_s).size() > walletReads
                && controller().xpWallet()->catalog.size() == 1;
        })) << "Rewards reads the wallet";
        settleViews();
        QWidget *rewards = topContent();
        EXPECT_EQ(shownText(rewards, u"rewards_xp_balance"_s), u"30 XP"_s);
        EXPECT_EQ(shownText(rewards, u"rewards_footer"_s),
            u"Your level counts all 30 XP you've ever earned. Spending never lowers it."_s);
        auto *tile = rewards->findChild<QWidget *>(u"xp_item_bonus_round"_s);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->findChild<QLabel *>(u"xp_item_subtitle"_s)->text(), u"10 XP to go"_s);
        EXPECT_EQ(tile->findChild<QAbstractButton *>(u"xp_buy_bonus_round"_s)->text(), u"40 XP"_s);
        saveScreenshot(*navigator, u"xp_places_%1_rewards_before_the_answer"_s.arg(form));
        navigator->removeRoute(navigator->topRoute());
        EXPECT_EQ(places(), expected(played(phone, 30)));

        answersHeld = false;
        backend->releaseHeld();
        EXPECT_EQ(awaitOrFail(std::move(recording)), 30);
        settleAll();
        EXPECT_EQ(controller().xpWallet()->lifetime, 30) << "the log's answer reads the wallet again";
        EXPECT_EQ(places(), expected({true, 1, 1, 30, 30}));
        EXPECT_EQ(lowestBalance, 30);
    }

    MainShell *shell = nullptr;
    bool answersHeld = false;
    int lowestBalance = 0;
    std::unique_ptr<SettingsScreen> settings;
    std::unique_ptr<StreakScreen> streak;
};

TEST_F(XpPlacesTest, DesktopFormAfterAnEarlyEndAndGames)
{
    playThrough(false);
}

TEST_F(XpPlacesTest, PhoneFormAfterAnEarlyEndAndGames)
{
    playThrough(true);
}

TEST_F(XpPlacesTest, DesktopFormFollowsThreeGamesInARow)
{
    threeGamesInARow(false);
}

TEST_F(XpPlacesTest, PhoneFormFollowsThreeGamesInARow)
{
    threeGamesInARow(true);
}

TEST_F(XpPlacesTest, DesktopFormRewardsOpenedBeforeTheLogsAnswer)
{
    rewardsOpenedBeforeTheLogsAnswer(false);
}

TEST_F(XpPlacesTest, PhoneFormRewardsOpenedBeforeTheLogsAnswer)
{
    rewardsOpenedBeforeTheLogsAnswer(true);
}

} // namespace
