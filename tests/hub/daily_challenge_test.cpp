#include "hub_fixture.h"

#include "await.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "screens/brain/daily_challenge_screen.h"
#include "screens/brain/daily_challenge_summary.h"
#include "screenshots.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

#include <algorithm>
#include <cmath>
#include <QScrollArea>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

// Registers the test games for each test, because the line-up creates its games through the
// registry.
class DailyChallengeTest : public HubFixture
{
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        start();
        TestGame::registerAll();
    }

    // Pushes the line-up and leaves it unstarted, so a test can note the XP or change the
    // connection before the first game.
    DailyChallengeScreen *open(bool bonus = false)
    {
        auto *screen = new DailyChallengeScreen(controller(), bonus);
        navigator->pushRoute(RouteKind::page, screen);
        settle();
        return screen;
    }
    // Finishes the shown game with the score, a second of play later.
    void play(int score, double accuracy = 0.8, int reactionMs = 400)
    {
        clock->advance(1000);
        TestGame *game = TestGame::made().last();
        // Stops a round that has run out of games with a clear failure instead of a crash. The
        // assertion returns from play() only, and it needs this function to return void.
        ASSERT_NE(game, nullptr);
        game->finish(score, accuracy, reactionMs);
        settle();
    }
    // Picks the challenge's own entries out of the logs. The prefix matches both the regular and
    // the bonus type, so an empty list rules out either.
    QList<Json> challengeLogs() const
    {
        QList<Json> logs;
        for (const Json &log : brainLogs())
            if (QString::fromStdString(log.value("gameType", "")).startsWith(u"daily_challenge"_s))
                logs.append(log);
        return logs;
    }
};

TEST_F(DailyChallengeTest, PrioritySentences)
{
    // No score at all reads as not measured, which differs from a low score. A score is rounded
    // for display: 611.6 becomes 612.
    EXPECT_EQ(DailyChallengeScreen::prioritySentence(CognitiveDomain::speed, std::nullopt),
        u"Speed has not been measured yet, so it gets an extra game today."_s);
    EXPECT_EQ(DailyChallengeScreen::prioritySentence(CognitiveDomain::memory, 611.6),
        u"Memory is your weakest area (612), so it gets an extra game today."_s);
}

TEST_F(DailyChallengeTest, SummaryStarsAndLevelLines)
{
    // Each threshold is tested from its lower edge: 400, 600, 750 and 900 already earn the higher
    // star, while 399 and 899 do not.
    for (auto [mean, stars] : {std::pair{399, 1}, {400, 2}, {600, 3}, {750, 4}, {899, 4}, {900, 5}})
        EXPECT_EQ(DailyChallengeSummary::stars(mean), stars) << mean;
    // The second argument is the change, not the new level: 4 with -1 reads "Lvl 4 → 3".
    EXPECT_EQ(DailyChallengeSummary::levelLine(4, 1), u"Lvl 4 → 5  Level up!"_s);
    EXPECT_EQ(DailyChallengeSummary::levelLine(4, -1), u"Lvl 4 → 3  Easing off"_s);
    EXPECT_EQ(DailyChallengeSummary::levelLine(4, 0), u"Lvl 4  Holding"_s);
}

TEST_F(DailyChallengeTest, PlaysTheLineupAndRewardsOnce)
{
    DailyChallengeScreen *screen = open();
    const DailyChallengePlan plan = screen->plan();
    ASSERT_EQ(plan.games.size(), 4);
    // Rows are numbered from zero, so this is the fourth and last game.
    EXPECT_NE(find(u"daily_lineup_3"_s), nullptr);
    const int xpBefore = controller().stats().totalXp;
    const int solvedBefore = controller().stats().totalChallengesSolved;
    press(u"daily_start"_s);

    // These sum to 2760, a mean of 690, which lies between 600 and 750 and so gives three stars.
    const QList<int> scores{1000, 820, 300, 640};
    for (int i = 0; i < 4; ++i) {
        // Checked inside the loop because each finished game must bring up the next without
        // another press.
        EXPECT_EQ(textOf(u"daily_game_line"_s), u"Game %1 of 4 • "_s.arg(i + 1) + label(domainOf(plan.games[i])));
        TestGame *game = TestGame::made().last();
        EXPECT_EQ(game->contract.type(), plan.games[i]);
        EXPECT_TRUE(game->contract.params().embedded);
        EXPECT_EQ(game->contract.difficultyLevel(), plan.levels.value(plan.games[i]));
        EXPECT_EQ(game->contract.params().count, DailyChallengeScreen::countFor(plan.games[i]));
        // The third game's accuracy of 29 in 50 is a hair under 58 % in floating point.
        play(scores[i], i == 2 ? 29.0 / 50 : 0.5 + i * 0.1, i == 2 ? 0 : 300 + i);
        if (i == 1) // the user sets the clock back: the duration still counts the time played
            clock->set(Clock::now().addSecs(-3600));
    }
    drain();
    // One game per turn: nothing was created twice, and no extra game was started after the last.
    EXPECT_EQ(TestGame::made().size(), 4);
    EXPECT_TRUE(screen->isFinished());
    EXPECT_TRUE(controller().isDailyChallengeDone());
    EXPECT_EQ(find(u"game_result_sheet"_s), nullptr);

    int gamesXp = 0;
    // The division drops the remainder for each game: 20 + 16 + 6 + 12 = 54. Dividing the total
    // instead would give 55, so the order matters. With the reward of 100 the summary shows 154.
    for (int score : scores)
        gamesXp += score / 50;
    EXPECT_EQ(textOf(u"daily_summary_title"_s), u"DAILY CHALLENGE COMPLETE!"_s);
    EXPECT_EQ(textOf(u"daily_summary_score"_s), u"690"_s);
    EXPECT_EQ(find<StarRow>(u"daily_summary_stars"_s)->filled(), 3);
    EXPECT_EQ(textOf(u"daily_reward"_s), u"+%1 XP EARNED"_s.arg(gamesXp + 100));
    EXPECT_EQ(textOf(u"daily_result_level_0"_s), u"Lvl 4 → 5  Level up!"_s);
    // The third game reported a reaction time of 0, so its row shows accuracy instead. Truncating
    // would print 57%, so the value has to be rounded.
    EXPECT_EQ(textOf(u"daily_result_measure_2"_s), u"58%"_s);
    EXPECT_EQ(textOf(u"daily_result_measure_1"_s), u"301ms"_s);
    EXPECT_EQ(textOf(u"daily_result_points_3"_s), u"+640 pts"_s);
    // The index may still be missing after one challenge, so the expected text follows whatever
    // the engine returns.
    const std::optional<int> index = controller().cognitiveEngine().trainingIndexAt();
    EXPECT_EQ(textOf(u"daily_index"_s), index ? u"Index %1"_s.arg(*index) : u"Profile started"_s);
    EXPECT_EQ(textOf(u"daily_skill_title"_s), u"Your skill map grew"_s);
    // This is the first challenge, so there is no earlier skill map to compare with and no legend
    // for one.
    EXPECT_EQ(find(u"daily_skill_legend"_s), nullptr);
    QStringList chips;
    for (GameChip *chip : find(u"daily_skill_chips"_s)->findChildren<GameChip *>())
        chips.append(chip->text());
    for (const QString &chip : std::as_const(chips))
        EXPECT_TRUE(chip.endsWith(u" new"_s)) << chip.toStdString();
    // Without this check an empty chip row would pass the loop above.
    EXPECT_FALSE(chips.isEmpty());

    EXPECT_EQ(controller().stats().totalXp, xpBefore + gamesXp + 100);
    // The four games and the challenge itself each count as solved.
    EXPECT_EQ(controller().stats().totalChallengesSolved, solvedBefore + 5);
    const QList<Json> logs = challengeLogs();
    ASSERT_EQ(logs.size(), 1);
    const Json &log = logs.first();
    EXPECT_EQ(log.at("gameType"), "daily_challenge_5min");
    EXPECT_EQ(log.at("score"), 2760);
    EXPECT_DOUBLE_EQ(log.at("accuracy").get<double>(), (0.5 + 0.6 + 29.0 / 50 + 0.8) / 4);
    // The mean runs over all four games, including the 0 of the third: (300 + 301 + 0 + 303) / 4 =
    // 226. Leaving the zero out would give 301.
    EXPECT_EQ(log.at("reactionTimeMs"), 226);
    // Summed as a double so that the mean keeps its fraction until lround; a game without a level
    // counts as 0.
    double levels = 0;
    for (Game game : plan.games)
        levels += plan.levels.value(game).value_or(0);
    EXPECT_EQ(log.at("difficulty"), std::lround(levels / 4));
    // The log carries the challenge reward alone; the 54 XP of the games is not repeated in it.
    EXPECT_EQ(log.at("xpEarned"), 100);
    EXPECT_EQ(log.at("isDailyChallenge"), true);
    EXPECT_FALSE(log.contains("calibration"));
    const Json &metrics = log.at("metrics");
    EXPECT_EQ(metrics.at("gamesCompleted"), 4);
    // Four plays of one second each, although the clock was set back by an hour after the second.
    EXPECT_EQ(metrics.at("durationSeconds"), 4);
    EXPECT_EQ(metrics.at("priorityDomain"), label(plan.priorityDomain).toLower().toStdString());
    ASSERT_EQ(metrics.at("subGames").size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(metrics.at("subGames")[i].at("game"), displayName(plan.games[i]).toStdString());
        EXPECT_EQ(metrics.at("subGames")[i].at("score"), scores[i]);
    }

    const qsizetype routes = navigator->routes().size();
    // Guarded because the first click may destroy the button. If it survives, a second click must
    // not close another page.
    QPointer<QAbstractButton> complete = find<QAbstractButton>(u"daily_complete"_s);
    complete->click();
    if (complete)
        complete->click();
    settle();
    EXPECT_EQ(navigator->routes().size(), routes - 1);
}

// The parameter is the theme: true for dark. It also ends up in the screenshot names.
class DailyChallengeThemes : public DailyChallengeTest, public testing::WithParamInterface<bool>
{
};

// After the first challenge ever, the skill-map card shows a "{domain} new" chip for every domain
// played, each whole inside the card, in the smallest window; the summary reads in either theme.
TEST_P(DailyChallengeThemes, TheFirstChallengeShowsANewChipForEveryDomainPlayed)
{
    const QString theme = GetParam() ? u"dark"_s : u"light"_s;
    AppColors::setDark(GetParam());
    window->resize(760, 560);
    navigator->resize(760, 560);
    DailyChallengeScreen *screen = open();
    const DailyChallengePlan plan = screen->plan();
    saveScreenshot(*window, u"daily_lineup_"_s + theme);
    press(u"daily_start"_s);
    // Levels go up and down, so the summary shows both kinds of level line.
    for (int i = 0; i < 4; ++i)
        play(i % 2 == 0 ? 1000 : 150, i % 2 == 0 ? 1.0 : 0.3);
    drain();
    ASSERT_TRUE(screen->isFinished());

    // Built in the order of allCognitiveDomains(), with one entry per domain even if two games
    // share it, so the comparison below checks order and duplicates too.
    QStringList wanted;
    for (CognitiveDomain domain : allCognitiveDomains()) {
        if (std::any_of(plan.games.begin(), plan.games.end(), [&](Game game) { return domainOf(game) == domain; }))
            wanted.append(label(domain) + u" new"_s);
    }
    // Guards the test itself: a plan from a single domain would say little about how several chips
    // are laid out.
    ASSERT_GE(wanted.size(), 2);
    QWidget *card = find(u"daily_skill_card"_s);
    QWidget *box = find(u"daily_skill_chips"_s);
    ASSERT_NE(box, nullptr);
    QStringList chips;
    for (GameChip *chip : box->findChildren<GameChip *>()) {
        chips.append(chip->text());
        // A chip's geometry is in its parent's coordinates, so it can be compared directly with
        // the rectangle of the box that holds it.
        EXPECT_TRUE(box->rect().contains(chip->geometry())) << chip->text().toStdString();
    }
    EXPECT_EQ(chips, wanted);
    // The box may be nested deeper in the card, so its corner is mapped into the card's
    // coordinates first.
    EXPECT_TRUE(card->rect().contains(QRect(box->mapTo(card, QPoint()), box->size())));
    // A game type played twice shows its last change on both rows; some row goes up, some down.
    QStringList levels;
    // Two spaces separate the level from its verdict: "Lvl 4 → 5  Level up!" leaves "Level up!".
    for (int i = 0; i < 4; ++i)
        levels.append(textOf(u"daily_result_level_%1"_s.arg(i)).section(u"  "_s, 1));
    EXPECT_TRUE(levels.contains(u"Level up!"_s)) << levels.join(u", "_s).toStdString();
    EXPECT_TRUE(levels.contains(u"Easing off"_s)) << levels.join(u", "_s).toStdString();

    // The summary scrolled to each part in turn, for the contrast of every text.
    QScrollArea *scroll = nullptr;
    // Climbs from the summary through its parents to the scroll area around it, and stops at the
    // first one found.
    for (QWidget *up = find(u"daily_summary"_s); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea *>(up);
    ASSERT_NE(scroll, nullptr);
    for (const QString &key : {u"daily_skill_chips"_s, u"daily_result_level_3"_s, u"daily_reward"_s}) {
        scroll->ensureWidgetVisible(find(key), 0, 0);
        settle();
        // Dropping the first six characters removes "daily_", so daily_reward is saved as
        // daily_summary_reward_dark or _light.
        saveScreenshot(*window, u"daily_summary_"_s + key.mid(6) + u'_' + theme);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, DailyChallengeThemes, testing::Bool());

TEST_F(DailyChallengeTest, ARoundOnADayAlreadyDonePaysNoSecondReward)
{
    // The day is already done, so this regular round pays only what its games earn: 4 × (500 / 50)
    // = 40 XP, with no challenge log.
    awaitOrFail(controller().markDailyChallengeDone());
    open();
    const int xpBefore = controller().stats().totalXp;
    press(u"daily_start"_s);
    for (int i = 0; i < 4; ++i)
        play(500);
    drain();
    EXPECT_TRUE(challengeLogs().isEmpty());
    EXPECT_EQ(controller().stats().totalXp, xpBefore + 40);
    EXPECT_EQ(textOf(u"daily_reward"_s), u"+40 XP EARNED"_s);
}

TEST_F(DailyChallengeTest, BonusRoundPaysFiftyAndUsesTheUnlock)
{
    awaitOrFail(controller().markDailyChallengeDone());
    // Both marks are set, the state in which the hub offers the bonus round.
    awaitOrFail(controller().setBonusChallengeUnlocked(true));
    open(true);
    EXPECT_EQ(textOf(u"daily_lineup_tag"_s), u"BONUS ROUND"_s);
    press(u"daily_start"_s);
    for (int i = 0; i < 4; ++i)
        play(900);
    drain();
    EXPECT_EQ(textOf(u"daily_summary_title"_s), u"BONUS ROUND COMPLETE!"_s);
    // Each game gives 900 / 50 = 18 XP, so 72, plus 50 for the bonus round.
    EXPECT_EQ(textOf(u"daily_reward"_s), u"+122 XP EARNED"_s);
    // Finishing the round uses up the unlock; merely leaving the line-up does not.
    EXPECT_FALSE(controller().isBonusChallengeUnlocked());
    const QList<Json> logs = challengeLogs();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs.first().at("gameType"), "daily_challenge_bonus");
    EXPECT_EQ(logs.first().at("xpEarned"), 50);
    EXPECT_EQ(logs.first().at("isDailyChallenge"), false);
}

TEST_F(DailyChallengeTest, QuittingAfterThreeGamesGivesNoRewardMarkOrLog)
{
    open();
    const int xpBefore = controller().stats().totalXp;
    press(u"daily_start"_s);
    for (int i = 0; i < 3; ++i)
        play(700);
    const qsizetype routes = navigator->routes().size();
    press(u"daily_quit"_s);
    settle();
    // Staying must close the question without touching the game page, so the route count is
    // compared before quitting for real.
    press(u"daily_quit_stay"_s);
    settle();
    EXPECT_EQ(navigator->routes().size(), routes);
    press(u"daily_quit"_s);
    settle();
    press(u"daily_quit_confirm"_s);
    drain();
    settle();
    EXPECT_EQ(navigator->routes().size(), routes - 1);
    EXPECT_FALSE(controller().isDailyChallengeDone());
    EXPECT_TRUE(challengeLogs().isEmpty());
    // What was played still counts: three game logs and 3 × 14 XP remain, while the challenge
    // leaves nothing.
    EXPECT_EQ(brainLogs().size(), 3);
    EXPECT_EQ(controller().stats().totalXp, xpBefore + 3 * 14);
}

TEST_F(DailyChallengeTest, AnUnreachableBackEndQueuesTheLog)
{
    open();
    press(u"daily_start"_s);
    // Cut off after the start but before the first result, so no log gets through.
    makeUnreachable();
    for (int i = 0; i < 4; ++i)
        play(600);
    drain();
    // Four game logs and one challenge log wait in the queue. The day still counts as done, since
    // that mark does not wait for the back end.
    EXPECT_EQ(queued(u"brain_log"_s), 5);
    EXPECT_TRUE(controller().isDailyChallengeDone());
}

} // namespace
