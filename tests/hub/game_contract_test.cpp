/*
 * Checks what a game's contract does when a run ends: which level it reports, what it saves, and
 * whether a result sheet or the caller receives the result. Each test opens a TestGame through the
 * registry, ends it with finish(), and then reads the sheet, the route stack and the controller.
 * Campaign runs move level progress, while ordinary runs move the adaptive level. The route counts
 * show whether a button replaced the game, closed it or started it again.
 */
#include "hub_fixture.h"

#include "await.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/game_registry.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

// Works without a hub or map: games are pushed straight onto the navigator, so the route counts
// concern just the game and its sheet.
class GameContractTest : public HubFixture
{
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        start();
        TestGame::registerAll();
    }

    // Fills in the controller itself, so callers name only the parameters they test. The unchecked
    // cast relies on SetUp having registered TestGame for the types used here.
    TestGame *open(Game type, GameParams params = {})
    {
        params.controller = &controller();
        auto *game = static_cast<TestGame *>(GameRegistry::create(type, params));
        navigator->pushRoute(RouteKind::page, game);
        return game;
    }

    // Clears levels 1 to upTo with three stars, waiting for each save, so that the next level is
    // the first one still open.
    void clearLevels(Game type, int upTo)
    {
        for (int level = 1; level <= upTo; ++level)
            awaitOrFail(controller().saveLevelResult(type, level, 3));
    }
};

TEST_F(GameContractTest, CampaignLevelsReportTheirBandAsDifficulty)
{
    // Five campaign levels share one difficulty: level 5 is still 1 and level 6 is 2. For 37, (37
    // - 1) / 5 is 7 in whole numbers, plus 1 gives 8; 96 to 100 all land on 20.
    for (auto [campaign, difficulty] : {std::pair{1, 1}, {5, 1}, {6, 2}, {37, 8}, {96, 20}, {100, 20}})
        EXPECT_EQ(GameContract::campaignDifficulty(campaign), difficulty) << campaign;
    // Without a level the contract takes the player's adaptive one, 4 at the start; an explicit
    // level wins over it.
    EXPECT_EQ(open(Game::stroop)->contract.difficultyLevel(), 4);
    EXPECT_EQ(open(Game::stroop, {.level = 9})->contract.difficultyLevel(), 9);
}

TEST_F(GameContractTest, FirstClearOfLevelNineOffersTheNextLevelInPlace)
{
    clearLevels(Game::memoryGrid, 8);
    TestGame *game = open(Game::memoryGrid, {.campaignLevel = 9});
    // Taken before the sheet opens, so an equal count later means the sheet is gone and the new
    // game has taken the old one's place.
    const qsizetype routes = navigator->routes().size();
    game->finish(800, 0.9, 0, 3);

    EXPECT_EQ(textOf(u"game_result_primary"_s), u"Next level"_s);
    EXPECT_EQ(textOf(u"game_result_play_again"_s), u"Retry"_s);
    EXPECT_NE(find(u"game_result_levels"_s), nullptr);
    press(u"game_result_primary"_s);
    settle();

    EXPECT_EQ(navigator->routes().size(), routes);
    ASSERT_EQ(TestGame::made().size(), 2);
    TestGame *next = TestGame::made().last();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(navigator->topRoute()->content(), next);
    EXPECT_EQ(next->contract.campaignLevel(), 10);
    EXPECT_FALSE(next->contract.params().embedded);
    // The next game has no caller waiting for it, so it must show a result sheet of its own when
    // it ends.
    EXPECT_FALSE(next->contract.params().onComplete);
    // The replaced game has been destroyed by now; made() keeps its entry, which reads as null.
    EXPECT_TRUE(TestGame::made().first().isNull());
}

TEST_F(GameContractTest, AfterTheLastLevelThePrimaryButtonGoesBackToTheLevels)
{
    // Leaves level 100 as the one still open. Clearing it leaves no next level, so the primary
    // button becomes "Levels" and the separate levels button would be a duplicate.
    clearLevels(Game::schulteTable, 99);
    TestGame *game = open(Game::schulteTable, {.campaignLevel = 100});
    const qsizetype routes = navigator->routes().size();
    game->finish(900, 1.0, 0, 2);

    EXPECT_EQ(textOf(u"game_result_primary"_s), u"Levels"_s);
    EXPECT_EQ(find(u"game_result_levels"_s), nullptr);
    press(u"game_result_primary"_s);
    settle();
    // One fewer than with the game open: the sheet and the game have both closed.
    EXPECT_EQ(navigator->routes().size(), routes - 1);
    EXPECT_EQ(controller().levelProgress(Game::schulteTable).highestCleared(), 100);
}

TEST_F(GameContractTest, ANoStarCampaignRunCountsForScoresOnly)
{
    clearLevels(Game::objectTracking, 2);
    // Level and progress are noted before the run, because the test is about what stays the same.
    // The result itself is still stored.
    const int level = controller().levelFor(Game::objectTracking);
    const LevelProgress before = controller().levelProgress(Game::objectTracking);
    TestGame *game = open(Game::objectTracking, {.campaignLevel = 3});
    game->finish(100, 0.2, 0, 0);
    drain();

    EXPECT_EQ(controller().cognitiveEngine().resultsFor(Game::objectTracking).size(), 1);
    EXPECT_EQ(controller().levelFor(Game::objectTracking), level);
    EXPECT_EQ(controller().levelProgress(Game::objectTracking), before);
    EXPECT_EQ(textOf(u"game_result_level_outcome"_s), u"NOT CLEARED  •  Score 600 to clear"_s);
    EXPECT_EQ(textOf(u"game_result_primary"_s), u"Levels"_s);
    EXPECT_EQ(textOf(u"game_result_play_again"_s), u"Retry"_s);
    EXPECT_EQ(find(u"game_result_levels"_s), nullptr);
    EXPECT_EQ(find<StarRow>(u"game_result_stars"_s)->filled(), 0);
    // Three empty stars are shown, so a failed run is told apart from a sheet without a star row.
    EXPECT_EQ(find<StarRow>(u"game_result_stars"_s)->count(), 3);
}

TEST_F(GameContractTest, ACallerTakesTheResultAndNoSheetShows)
{
    // The callback captures this list by reference, so it is declared before the game and outlives
    // the call made during finish().
    QList<CognitiveGameResult> handed;
    TestGame *game = open(Game::flanker,
        {.onComplete = [&](const CognitiveGameResult &result) { handed.append(result); },
            .embedded = true,
            .level = 7});
    const qsizetype routes = navigator->routes().size();
    game->finish(650);
    drain();

    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().difficultyLevel, 7);
    EXPECT_EQ(navigator->routes().size(), routes);
    EXPECT_EQ(find(u"game_result_sheet"_s), nullptr);
    // Handing over the result does not replace saving it: the run is stored and logged as usual,
    // and only the sheet is left out.
    EXPECT_EQ(controller().cognitiveEngine().resultsFor(Game::flanker).size(), 1);
    ASSERT_EQ(brainLogs().size(), 1);
    EXPECT_EQ(brainLogs().first().value("calibration", ""), "full");
}

TEST_F(GameContractTest, PlayAgainAfterALevelUpKeepsTheFirstRunsLevel)
{
    TestGame *game = open(Game::digitSpan);
    game->finish(1000, 1.0);
    EXPECT_EQ(textOf(u"game_result_level_chip"_s), u"LEVEL UP  •  Lvl 4 → 5"_s);
    EXPECT_EQ(textOf(u"game_result_code"_s), u"M02 • COMPLETE"_s);
    press(u"game_result_play_again"_s);
    settle();
    // The same widget starts again; no new game is created.
    EXPECT_EQ(game->starts, 2);
    EXPECT_EQ(find(u"game_result_sheet"_s), nullptr);

    game->finish(500, 0.6);
    const QList<CognitiveGameResult> runs = controller().cognitiveEngine().resultsFor(Game::digitSpan);
    ASSERT_EQ(runs.size(), 2);
    // The level was fixed when the game opened, so the second run reports 4 although the player
    // has reached 5. The next game opened takes the current level.
    EXPECT_EQ(runs.last().difficultyLevel, 4);
    EXPECT_EQ(open(Game::digitSpan)->contract.difficultyLevel(), controller().levelFor(Game::digitSpan));
}

TEST_F(GameContractTest, DoneClosesTheSheetAndTheGameOnce)
{
    // Counted before the game opens, so getting back to this number means that Done closed both
    // the sheet and the game.
    const qsizetype routes = navigator->routes().size();
    QPointer<TestGame> game = open(Game::reactionTest);
    game->finish(700);
    // Neither the back action nor a tap outside closes the sheet.
    navigator->maybePop();
    settle();
    EXPECT_EQ(navigator->topRoute()->content()->objectName(), u"game_result_sheet"_s);
    EXPECT_FALSE(navigator->topRoute()->options().dismissible);
    // Guarded pointers, because the first click may delete the buttons. Those still alive are
    // clicked again to show that a closing sheet reacts once.
    QPointer<QAbstractButton> done = find<QAbstractButton>(u"game_result_primary"_s);
    QPointer<QAbstractButton> again = find<QAbstractButton>(u"game_result_play_again"_s);
    ASSERT_TRUE(done && again);
    done->click();
    if (again)
        again->click();
    if (done)
        done->click();
    settle();
    EXPECT_EQ(navigator->routes().size(), routes);
    // A game already destroyed cannot have restarted, so it counts as one start; one still alive
    // must not have been started by the late tap.
    EXPECT_EQ(game ? game->starts : 1, 1);
}

} // namespace
