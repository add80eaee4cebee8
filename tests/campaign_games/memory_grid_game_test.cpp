/*
 * Plays the grid game on its real board, by mouse clicks on the tiles, and checks rounds, stars,
 * scoring, fades and the turn of the grid. The fixture registers a creator that gives each game a
 * scripted source of chance and remembers the game. Campaign tests go through the level map and
 * press level_intro_start before a run begins; adaptive ones open embedded, start at once and can
 * hand their result to a callback. run() reaches the newest game's state, and the manual clock
 * drives preview, recall and feedback in turn.
 */
#include "campaign_fixture.h"

#include "../levels/support/scripted_random.h"
#include "await.h"
#include "clock_timer.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "games/views/game_kit/game_fade.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/memory_grid/memory_grid_board.h"
#include "games/views/memory_grid/memory_grid_game.h"
#include "games/views/memory_grid/memory_grid_run.h"
#include "models/level_progress.h"
#include "screens/brain/level_map_cell.h"
#include "screens/brain/level_map_screen.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"

#include <cstdlib>
#include <QImage>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

class MemoryGridGameTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        // The creator captures the fixture, which works because the base TearDown() clears the
        // registry while the fixture still lives.
        GameRegistry::set(Game::memoryGrid, [this](const GameParams &params) {
            auto random = std::make_unique<ScriptedRandom>(script);
            random->continueWith(11);
            auto *game = new MemoryGridGame(params, std::move(random));
            games.append(game);
            return game;
        });
    }

    // Opens the campaign map and taps the level's cell, as the hub does; earlier levels are
    // cleared with one star first.
    MemoryGridGame *openLevel(int level)
    {
        // One star on each earlier level opens the wanted one to a tap, but it also fills the
        // stored progress: openLevel(4) leaves stars on levels 1 to 3.
        for (int l = 1; l < level; ++l)
            awaitOrFail(controller().saveLevelResult(Game::memoryGrid, l, 1));
        auto *map = new LevelMapScreen(controller(), Game::memoryGrid, QColor(0xFF0E7490), [](int chosen) {
            GameParams params;
            params.controller = &controller();
            params.campaignLevel = chosen;
            return GameRegistry::create(Game::memoryGrid, params);
        });
        navigator->pushRoute(RouteKind::page, map);
        settle();
        find<LevelMapCell>(u"level_cell_%1"_s.arg(level))->click();
        settle();
        return games.last();
    }
    // An embedded game has no back button and no result sheet, so its result comes through
    // onComplete.
    MemoryGridGame *openAdaptive(int level, std::function<void(const CognitiveGameResult &)> onComplete = {})
    {
        GameParams params{.controller = &controller(), .onComplete = std::move(onComplete), .embedded = true};
        params.level = level;
        auto *game = qobject_cast<MemoryGridGame *>(GameRegistry::create(Game::memoryGrid, params));
        navigator->pushRoute(RouteKind::page, game);
        settle();
        return game;
    }
    // Needs a game that is still alive; call it afresh after opening another, since it follows the
    // newest.
    MemoryGridRun &run() const { return games.last()->run(); }

    void toRecall()
    {
        // Gives up after 400 steps of 20 ms, which is 8 s. Recall may have begun up to 20 ms
        // before the loop sees it.
        for (int i = 0; i < 400 && run().phase() != GridPhase::recall; ++i)
            clock->advance(20);
        ASSERT_EQ(run().phase(), GridPhase::recall);
        settle();
    }
    // Presses the tile where the board draws it.
    void pressTile(int tile)
    {
        MemoryGridBoard &board = games.last()->board();
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.tileCentre(tile).toPoint());
    }
    // Tiles come in rising order and wrong taps do not change the list, so index i is the same
    // tile all through a round.
    QList<int> nonTargets() const
    {
        QList<int> tiles;
        for (int tile = 0; tile < run().size() * run().size(); ++tile) {
            if (!run().targetSet().contains(tile))
                tiles.append(tile);
        }
        return tiles;
    }
    // Plays one campaign round with the given wrong taps first, then finds every target.
    void playRound(int wrongTaps)
    {
        toRecall();
        // Each wrong tap goes to a different tile, because a tile already marked does not count
        // twice.
        for (int i = 0; i < wrongTaps; ++i)
            pressTile(nonTargets().at(i));
        // A third wrong tap has already ended the round, so there is nothing left to find. Targets
        // are tapped in the order shown, which suits levels that take any order but not a reversed
        // one.
        if (run().phase() == GridPhase::recall) {
            for (int tile : run().targetOrder())
                pressTile(tile);
        }
        // Long enough for the feedback to end and the next round, or the finish, to come.
        clock->advance(1000);
        settle();
    }

    // Read when a game is created, so set it before opening a level.
    std::vector<double> script;
    QList<QPointer<MemoryGridGame>> games;
};

TEST_F(MemoryGridGameTest, AdaptiveLevelsSetGridsTargetsAndPreview)
{
    struct Case
    {
        int level;
        std::array<int, 4> sizes;
        std::array<int, 4> targets;
        int previewMs;
    };
    // The preview times fit 1800 - 45 * level: 1755, 1260 and 900. In each case the targets rise
    // by one a round.
    for (const Case &c : {Case{1, {3, 4, 4, 5}, {2, 3, 4, 5}, 1755}, Case{12, {4, 5, 5, 6}, {5, 6, 7, 8}, 1260},
             Case{20, {5, 5, 5, 6}, {7, 8, 9, 10}, 900}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(MemoryGridRun::adaptivePreviewMs(c.level), c.previewMs);
        for (int round = 1; round <= 4; ++round) {
            const int size = MemoryGridRun::adaptiveSize(c.level, round);
            EXPECT_EQ(size, c.sizes.at(std::size_t(round - 1)));
            EXPECT_EQ(MemoryGridRun::adaptiveTargets(c.level, round, size), c.targets.at(std::size_t(round - 1)));
        }
    }
    EXPECT_EQ(MemoryGridRun::speedPart(4200), 50);
    EXPECT_EQ(MemoryGridRun::speedPart(9000), 50);
    EXPECT_EQ(MemoryGridRun::speedPart(1199), 200);
    EXPECT_EQ(MemoryGridRun::speedPart(2200), 150);
}

TEST_F(MemoryGridGameTest, AdaptiveRoundsEndOnlyWhenEveryTargetIsFound)
{
    std::optional<CognitiveGameResult> handed;
    openAdaptive(1, [&handed](const CognitiveGameResult &result) { handed = result; });
    EXPECT_EQ(find(u"grid_back"_s), nullptr);
    EXPECT_EQ(textOf(u"grid_subtitle"_s), u"Lvl 1 • Round 1 of 4"_s);
    EXPECT_EQ(textOf(u"grid_banner"_s), u"Memorize the highlighted tiles!"_s);
    EXPECT_EQ(run().previewTicker().interval(), 20);
    EXPECT_EQ(run().previewEnd().interval(), 1755);
    EXPECT_TRUE(run().previewEnd().isSingleShot());
    clock->advance(20);
    // Progress runs down from 1 during the preview: 20 of 1755 ms gone leaves about 0.989.
    EXPECT_NEAR(run().previewProgress(), 1 - 20.0 / 1755, 1e-9);
    pressTile(run().targetOrder().first()); // before recall: nothing
    EXPECT_EQ(run().hits(), 0);
    for (int round = 1; round <= 4; ++round) {
        toRecall();
        const QList<int> wrong = nonTargets();
        // The first grid is 3 by 3 with 2 targets, so it has just 7 wrong tiles; the later ones
        // have more than 10.
        for (int i = 0; i < std::min(10, int(wrong.size())); ++i)
            pressTile(wrong.at(i));
        // Seven or ten wrong taps leave an adaptive round open; a campaign round would have ended
        // at the third.
        EXPECT_EQ(run().phase(), GridPhase::recall);
        pressTile(wrong.first()); // already marked: no second mistake
        clock->advance(4200);
        for (int tile : run().targetOrder())
            pressTile(tile);
        EXPECT_EQ(textOf(u"grid_banner"_s), u"Round complete! ✓"_s);
        clock->advance(900);
        settle();
    }
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->metrics.at("roundsCompleted"), 4);
    EXPECT_EQ(handed->metrics.at("maxGridSize"), "5x5");
    // Recall began at the preview's end, a few ms before the steps of 20 ms reached it.
    EXPECT_GE(handed->meanReactionTimeMs, 4200);
    EXPECT_LT(handed->meanReactionTimeMs, 4220);
    // 14 targets against 14 finds and 7 + 10 + 10 + 10 wrong taps; speed part 50.
    EXPECT_EQ(handed->metrics.at("totalMistakes"), 37);
    // 550 * 14 / 51 rounds to 151, and with 50, 5 and 150 added the score is 356.
    EXPECT_EQ(handed->score, int(std::lround(550 * 14.0 / (14 + 37))) + 50 + 5 + 150);
    EXPECT_EQ(find(u"game_result_sheet"_s), nullptr);
}

TEST_F(MemoryGridGameTest, StarsByMissesOverFifteenTargets)
{
    struct Case
    {
        std::array<int, 3> wrongPerRound;
        int stars;
    };
    openLevel(4);
    EXPECT_EQ(textOf(u"grid_subtitle"_s), u"Level 4 · Easy"_s);
    EXPECT_TRUE(showsLabel(u"4×4 grid · 5 tiles · 3 rounds"_s));
    EXPECT_TRUE(showsLabel(u"The pattern shows for 1.6 s"_s));
    EXPECT_TRUE(showsLabel(u"All at once: tap them in any order"_s));
    // 5 tiles in 3 rounds make 15 targets. No miss gives 3 stars, 1 miss gives 2, 3 give 1 and 4
    // give none; no round has a third wrong tap, so each target is still found.
    for (const Case &c : {Case{{0, 0, 0}, 3}, Case{{1, 0, 0}, 2}, Case{{1, 1, 1}, 1}, Case{{2, 1, 1}, 0}}) {
        SCOPED_TRACE(c.stars);
        // The larger of the old and the new stars is kept; the 3-star try comes first, so the
        // later ones must not lower it.
        const int before = controller().levelProgress(Game::memoryGrid).starsOn(4);
        press(u"level_intro_start"_s);
        for (int wrong : c.wrongPerRound)
            playRound(wrong);
        ASSERT_TRUE(run().isFinished());
        EXPECT_EQ(run().stars(), c.stars);
        EXPECT_EQ(find<StarRow>(u"game_result_stars"_s)->filled(), c.stars);
        EXPECT_EQ(controller().levelProgress(Game::memoryGrid).starsOn(4), std::max(before, c.stars));
        EXPECT_EQ(textOf(u"game_result_level_outcome"_s).startsWith(u"NOT CLEARED"_s), c.stars == 0);
        // Play again goes back to the intro card, not into a run, so every pass starts with
        // level_intro_start.
        press(u"game_result_play_again"_s);
        settle();
        EXPECT_FALSE(run().isStarted());
    }
    // A 0-star try saved nothing: the best stays.
    EXPECT_EQ(controller().levelProgress(Game::memoryGrid).starsOn(4), 3);
}

TEST_F(MemoryGridGameTest, ThirdWrongTapEndsACampaignRoundAndNewBestNeedsEarlierStars)
{
    openLevel(1);
    press(u"level_intro_start"_s);
    toRecall();
    for (int i = 0; i < 3; ++i)
        pressTile(nonTargets().at(i));
    EXPECT_EQ(run().phase(), GridPhase::feedback);
    EXPECT_EQ(textOf(u"grid_banner"_s), u"Too many misses this round"_s);
    clock->advance(1000);
    playRound(0);
    playRound(0);
    ASSERT_TRUE(run().isFinished());
    // 3 wrong taps and 3 targets not found: 6 misses of 9, not cleared.
    EXPECT_EQ(run().misses(), 6);
    EXPECT_EQ(run().stars(), 0);
    press(u"game_result_play_again"_s);
    settle();
    press(u"level_intro_start"_s);
    // One miss earns 2 stars, but the try before had none, so the detail line says nothing of a
    // new best.
    for (int wrong : {1, 0, 0})
        playRound(wrong);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"9 of 9 found · 1 miss"_s);
    press(u"game_result_play_again"_s);
    settle();
    EXPECT_EQ(textOf(u"level_intro_best"_s), u"Your best: 2 stars"_s);
    press(u"level_intro_start"_s);
    for (int wrong : {0, 0, 0})
        playRound(wrong);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"9 of 9 found · No misses · New best!"_s);
    EXPECT_EQ(run().result(1).difficultyLevel, 1);
}

TEST_F(MemoryGridGameTest, APressAfterATurnFindsTheTileWhereItIsDrawn)
{
    // Level 13 turns the grid every round: keep the tiles in order and turn clockwise.
    script = keep(16) + std::vector<double>{1};
    openLevel(13);
    press(u"level_intro_start"_s);
    for (int i = 0; i < 200 && run().phase() == GridPhase::preview; ++i)
        clock->advance(20);
    EXPECT_EQ(run().phase(), GridPhase::twist);
    EXPECT_EQ(textOf(u"grid_banner"_s), u"The grid is turning…"_s);
    // The run holds the goal of the turn at once, a quarter of a circle, while the board's
    // shownRotation() moves there with the clock.
    EXPECT_DOUBLE_EQ(run().rotation(), 0.25);
    MemoryGridBoard &board = games.last()->board();
    EXPECT_EQ(board.turnTicker().interval(), 16);
    clock->advance(325);
    EXPECT_NEAR(board.shownRotation(), 0.125, 0.01); // half way through an ease-in-out
    // Once the looks settle, the frames of the turn turn one picture of the tiles: it must show
    // each tile, and the gaps between them, where the board says they are.
    const auto drawn = [&board] {
        QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(AppColors::isDark() ? Qt::black : Qt::white); // where the faint tiles show
        // DrawChildren alone leaves out the window background, so the fill above is what lies
        // behind the tiles.
        board.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    drawn();
    const QImage turning = drawn();
    const auto pixelAt = [](const QImage &image, QPointF at) { return image.pixelColor(at.toPoint()); };
    const QPointF gap = (board.tileCentre(0) + board.tileCentre(1)) / 2;
    // tileCentre() follows the turn, so the centres are kept now, before toRecall() moves them on.
    std::vector<QPointF> centres;
    for (int tile = 0; tile < 16; ++tile)
        centres.push_back(board.tileCentre(tile));
    toRecall();
    EXPECT_DOUBLE_EQ(board.shownRotation(), 0.25);
    const QImage still = drawn();
    const QColor tileColour = pixelAt(still, board.tileCentre(5));
    // The sum of the three channel differences, 0 to 765; up to 6 passes as the same colour, and
    // over 30 as a gap.
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (int tile = 0; tile < 16; ++tile)
        EXPECT_LE(distance(pixelAt(turning, centres[std::size_t(tile)]), tileColour), 6) << "tile " << tile;
    EXPECT_GT(distance(pixelAt(turning, gap), tileColour), 30);
    EXPECT_EQ(run().targetOrder(), (QList<int>{0, 1, 2, 3, 4}));
    // Tile 0 was shown top left; a quarter turn clockwise draws it top right.
    const QPointF centre = board.tileCentre(0);
    // On the 4 by 4 grid a quarter turn clockwise takes row r, column c to row c, column 3 - r:
    // tile 0 goes from (0, 0) to (0, 3) and tile 12 from (3, 0) to (0, 0).
    EXPECT_GT(centre.x(), board.width() / 2.0);
    EXPECT_LT(centre.y(), board.height() / 2.0);
    EXPECT_EQ(board.tileShape(0).boundingRect().center(), centre);
    EXPECT_EQ(board.tileAt(centre), 0);
    pressTile(0);
    EXPECT_TRUE(run().found().contains(0));
    // Where tile 0 sat before the turn, the bottom-left tile is drawn now.
    EXPECT_LT(board.tileCentre(12).x(), board.width() / 2.0);
    EXPECT_LT(board.tileCentre(12).y(), board.height() / 2.0);
}

TEST_F(MemoryGridGameTest, AFoundTileTurnsGreenOverTheClock)
{
    openAdaptive(1);
    toRecall();
    const CellLookFades &looks = games.last()->board().tileLooks();
    const int tile = run().targetOrder().first();
    // The preview's lit tiles go plain over the same time as any other change.
    EXPECT_TRUE(looks.fade(tile).isRunning());
    clock->advance(MemoryGridBoard::tileFadeMs);
    const CellLook plain = looks.shown(tile);
    EXPECT_EQ(plain.mark, 0);

    const QColor green = QColor::fromRgba(0xFF059669);
    pressTile(tile);
    ASSERT_TRUE(run().found().contains(tile));
    // The clock has not moved since the press, so the fade still shows its starting colour.
    EXPECT_EQ(looks.shown(tile).fill, plain.fill);
    EXPECT_EQ(looks.fade(tile).ticker().interval(), GameFade::tickMs);
    clock->advance(5 * GameFade::tickMs);
    EXPECT_EQ(looks.shown(tile).fill, blendColor(plain.fill, green, 80.0 / MemoryGridBoard::tileFadeMs));
    EXPECT_GT(looks.shown(tile).ink.alpha(), 0);
    EXPECT_LT(looks.shown(tile).ink.alpha(), 255);
    clock->advance(MemoryGridBoard::tileFadeMs - 5 * GameFade::tickMs);
    EXPECT_EQ(looks.shown(tile).fill, green);
    EXPECT_EQ(looks.shown(tile).mark, MaterialIcons::check);
    EXPECT_FALSE(looks.fade(tile).isRunning());
}

TEST_F(MemoryGridGameTest, ReverseFlashesAnEarlyTargetRedAndKeepsItTappable)
{
    openLevel(15);
    press(u"level_intro_start"_s);
    EXPECT_EQ(textOf(u"grid_banner"_s), u"Watch the order…"_s);
    clock->advance(400);
    ASSERT_EQ(run().lit(), run().targetOrder().at(0));
    toRecall();
    const QList<int> order = run().targetOrder();
    EXPECT_EQ(run().expectedTile(), order.at(2));
    pressTile(order.at(0));
    EXPECT_EQ(run().outOfOrder(), order.at(0));
    // A target tapped too early costs a mistake but is not added to wrong(), so it can still be
    // found at its turn.
    EXPECT_EQ(run().mistakes(), 1);
    EXPECT_TRUE(run().wrong().isEmpty());
    // The flash lasts 300 ms: still there at 299, gone at 300.
    clock->advance(299);
    EXPECT_EQ(run().outOfOrder(), order.at(0));
    clock->advance(1);
    EXPECT_FALSE(run().outOfOrder().has_value());
    for (int i = 2; i >= 0; --i)
        pressTile(order.at(i));
    EXPECT_EQ(run().phase(), GridPhase::feedback);
    EXPECT_EQ(run().hits(), 3);
}

TEST_F(MemoryGridGameTest, ClosingMidSequenceLeavesNoTimer)
{
    openLevel(5);
    press(u"level_intro_start"_s);
    clock->advance(500);
    ASSERT_TRUE(run().lit().has_value());
    EXPECT_GT(run().pendingWaits(), 0);
    QPointer<MemoryGridGame> game = games.last();
    // The raw pointer stays good after the press because the page is deleted later, in settle();
    // pendingWaits() has to be read before that.
    MemoryGridRun *gridRun = &game->run();
    press(u"grid_back"_s);
    EXPECT_EQ(gridRun->pendingWaits(), 0);
    settle();
    EXPECT_EQ(game, nullptr);
    // A wait still left would fire here, after the game is gone.
    clock->advance(5000);
    settle();
}

} // namespace
