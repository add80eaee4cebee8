/*
 * Tests the n-back game from its pure rules (distance, pace, score, sequence) through whole runs
 * on a hand-moved clock to the look of its grid. A run starts only when the start button is
 * pressed; each step then lights one of nine cells for a while, and a target counts as missed if
 * the step ends without a press. The positions are not fixed by the tests, which read them from
 * the run's sequence() and isTarget() to decide when to press. Finished runs are read back from
 * the controller's cognitive engine, after drain().
 */
#include "adaptive_game_fixture.h"

#include "clock_timer.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "games/views/game_kit/game_fade.h"
#include "games/views/n_back/n_back_game.h"
#include "games/views/n_back/n_back_grid.h"
#include "games/views/n_back/n_back_rules.h"
#include "games/views/n_back/n_back_run.h"
#include "screenshots.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

using namespace Qt::StringLiterals;

namespace {

// Counts matches independently of the game's own target bookkeeping. The first n steps have
// nothing to be compared with, so a sequence of n steps or fewer has no matches.
int nBackMatches(const QList<int> &sequence, int n)
{
    int matches = 0;
    for (qsizetype i = n; i < sequence.size(); ++i)
        matches += sequence.at(i) == sequence.at(i - n) ? 1 : 0;
    return matches;
}

class NBackTest : public AdaptiveGameFixture
{
protected:
    NBackGame *openGame(GameParams given, int trials)
    {
        auto random = std::make_unique<ScriptedRandom>();
        // No draws are scripted, so tests must ask the run for its positions instead of assuming
        // them.
        random->continueWith(13);
        given.count = trials;
        return open(new NBackGame(std::move(given), std::move(random)));
    }

    enum class Press { never, always, onTargets };

    // Plays every step, pressing MATCH after the square went dark where `press` says.
    void play(NBackGame *game, Press press)
    {
        NBackRun &run = game->run();
        const qsizetype steps = run.sequence().size();
        for (qsizetype step = 0; step < steps; ++step) {
            // Catches the helper and the run drifting apart, which would put the presses on the
            // wrong steps.
            ASSERT_EQ(run.stepIndex(), step);
            // The light goes out after 500 ms, so the press comes 600 ms into the step, and the
            // second advance covers the rest. At level 1 that is 600 + 2000 = 2600 ms.
            advance(NBackRun::lightMs + 100);
            EXPECT_FALSE(run.isLit());
            // The first n steps are skipped even when always pressing, because the button is
            // disabled there.
            if (step >= run.n() && (press == Press::always || (press == Press::onTargets && run.isTarget())))
                pressOn(u"n_back_match"_s);
            advance(run.stepMs() - NBackRun::lightMs - 100);
        }
        drain();
    }

    QList<CognitiveGameResult> runs() const
    {
        return controller().cognitiveEngine().resultsFor(CognitiveGameType::nBack);
    }
};

TEST_F(NBackTest, LevelsSetTheDistanceAndPaceAndScoresFollowTheRates)
{
    // The pace starts afresh whenever the distance grows: level 5 has come down to 2000 ms at 1
    // back, and level 6 begins again at 2600 ms with 2 back.
    for (auto [level, n, ms] : {std::tuple{1, 1, 2600}, {5, 1, 2000}, {6, 2, 2600}, {13, 3, 2300}, {20, 4, 2000}}) {
        EXPECT_EQ(nBackDistance(level), n) << level;
        EXPECT_EQ(nBackStepMs(level), ms) << level;
    }
    // The scores fit 100 + 900 × (hit rate − false alarm rate). Two false alarms in 14 and four
    // hits in 6 give 100 + 900 × (0.667 − 0.143) = 571. Pressing always and pressing never both
    // end at 100, and with no steps to judge the score is full.
    for (auto [falseAlarms, hits, noise, signal, score] : {std::tuple{0, 0, 14, 6, 100}, {14, 6, 14, 6, 100},
             {0, 6, 14, 6, 1000}, {0, 0, 0, 0, 1000}, {2, 4, 14, 6, 571}, {7, 6, 14, 6, 550}})
        EXPECT_EQ(nBackScore(falseAlarms, hits, noise, signal), score) << falseAlarms << " " << hits;
}

TEST_F(NBackTest, SequencesHoldExactlyTheirTargets)
{
    // Drawn in order: the target steps, then each position, drawn again when it would match.
    ScriptedRandom scripted{2, 1, 5, 5, 7, 2};
    // Four steps at distance 1 hold a single match, the second 5, and the empty script afterwards
    // pins down the number of draws.
    EXPECT_EQ(generateNBackSequence(4, 1, scripted), (QList<int>{5, 5, 7, 2}));
    EXPECT_EQ(scripted.remaining(), 0);
    // A chance repeat would push the count above the intended one, so an exact count over many
    // seeds shows that none slips in. Of the 21 steps 20 can be targets at 1 back, and of the 19
    // steps 15 can at 4 back.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SeededLevelRandom random(seed);
        const QList<int> hub = generateNBackSequence(21, 1, random);
        EXPECT_EQ(hub.size(), 21);
        EXPECT_EQ(nBackMatches(hub, 1), 6) << seed;
        const QList<int> daily = generateNBackSequence(19, 4, random);
        EXPECT_EQ(daily.size(), 19);
        EXPECT_EQ(nBackMatches(daily, 4), 5) << seed;
    }
}

TEST_F(NBackTest, NeverPressingMissesEveryTarget)
{
    NBackGame *game = openGame(params(1), 20);
    EXPECT_EQ(textOf(u"n_back_status"_s), u"Level 1"_s);
    EXPECT_EQ(textOf(u"n_back_distance"_s), u"1-BACK"_s);
    EXPECT_EQ(textOf(u"n_back_instruction"_s), u"Tap MATCH when the square is in the same place as the step before."_s);
    EXPECT_EQ(find(u"n_back_match"_s)->isVisible(), false);
    press(u"n_back_start"_s);
    NBackRun &run = game->run();
    // The 20 trials are the steps that can be judged; one more comes first to give them something
    // to match.
    EXPECT_EQ(run.sequence().size(), 21);
    EXPECT_EQ(textOf(u"n_back_status"_s), u"Step 1 of 21"_s);
    EXPECT_EQ(textOf(u"n_back_match"_s), u"Remember this one…"_s);
    // The first step has no earlier one to match, so the button only shows a prompt.
    EXPECT_FALSE(find(u"n_back_match"_s)->isEnabled());
    EXPECT_NE(find(u"n_back_cell_%1_lit"_s.arg(run.sequence().first())), nullptr);
    EXPECT_EQ(run.lightTimer().interval(), 500);
    EXPECT_EQ(run.stepTimer().interval(), 2600);
    advance(2600);
    EXPECT_EQ(textOf(u"n_back_match"_s), u"MATCH"_s);
    // Until the first miss, no flash.
    while (!run.isTarget())
        advance(2600);
    // The loop stopped at the start of a target step. The miss counts only when that step runs
    // out, and this is when the flash begins.
    advance(2600);
    EXPECT_EQ(run.flash(), 0xFFF59E0B);
    EXPECT_EQ(textOf(u"n_back_tally"_s), u"Hits 0 · Missed 1 · Wrong taps 0"_s);
    advance(NBackRun::flashMs);
    EXPECT_FALSE(run.flash());
    // The clock is now flashMs into a step rather than at its start, which does not matter when
    // only the end of the run is awaited.
    while (!run.isFinished())
        advance(2600);
    drain();

    ASSERT_EQ(runs().size(), 1);
    const CognitiveGameResult result = runs().first();
    EXPECT_EQ(result.score, 100);
    EXPECT_EQ(result.meanReactionTimeMs, 0);
    EXPECT_EQ(result.xpEarned, 25);
    EXPECT_EQ(result.metrics.dump(),
        R"({"n":1,"hits":0,"misses":6,"falseAlarms":0,"correctRejections":14,"stepMs":2600,"level":1})");
    EXPECT_EQ(
        result.insight, u"You missed a few matches. Say the positions quietly to yourself to keep them in mind."_s);
    // Still under way under the sheet, but a late press changes nothing.
    EXPECT_TRUE(run.isUnderWay());
    run.match(0);
    EXPECT_EQ(run.falseAlarms() + run.hits(), 0);
}

TEST_F(NBackTest, PressingAtEveryStepIsTooEarly)
{
    NBackGame *game = openGame(params(1), 20);
    press(u"n_back_start"_s);
    // The presses hit all 6 targets and also the 14 other steps. Both rates are 1 and cancel out,
    // leaving the lowest score, and every press comes 600 ms into its step.
    play(game, Press::always);
    ASSERT_EQ(runs().size(), 1);
    EXPECT_EQ(runs().first().score, 100);
    EXPECT_EQ(runs().first().meanReactionTimeMs, 600);
    EXPECT_EQ(runs().first().insight, u"Some taps came too early. Wait until you are sure it matches 1 back."_s);
}

TEST_F(NBackTest, AllTargetsHitLevelsUpAndPlayAgainKeepsTheLevel)
{
    NBackGame *game = openGame(params(), 20);
    ASSERT_EQ(game->run().level(), 4);
    press(u"n_back_start"_s);
    play(game, Press::onTargets);
    ASSERT_EQ(runs().size(), 1);
    EXPECT_EQ(runs().first().score, 1000);
    EXPECT_EQ(runs().first().gameName, u"N-Back"_s);
    EXPECT_EQ(
        runs().first().insight, u"Sharp! You held 1 step in mind without slipping. The next level goes faster."_s);
    ASSERT_EQ(brainLogs().size(), 1);
    EXPECT_EQ(brainLogs().first().value("calibration", ""), "full");
    EXPECT_EQ(textOf(u"game_result_level_chip"_s), u"LEVEL UP  •  Lvl 4 → 5"_s);

    press(u"game_result_play_again"_s);
    EXPECT_FALSE(sheetShown());
    // The new run keeps the level of the one just played, although the stored level has gone up to
    // 5.
    EXPECT_EQ(game->run().level(), 4);
    EXPECT_EQ(game->run().stepIndex(), 0);
    EXPECT_EQ(game->run().hits(), 0);
}

TEST_F(NBackTest, EmbeddedAtLevelTwentyTheCallerTakesTheResult)
{
    QList<CognitiveGameResult> handed;
    GameParams given = params(20);
    given.embedded = true;
    given.onComplete = [&](const CognitiveGameResult &result) { handed.append(result); };
    NBackGame *game = openGame(given, 15);
    EXPECT_EQ(find(u"n_back_back"_s), nullptr);
    press(u"n_back_start"_s);
    NBackRun &run = game->run();
    // 15 trials plus the 4 steps that have nothing four back to match.
    EXPECT_EQ(run.sequence().size(), 19);
    EXPECT_EQ(nBackMatches(run.sequence(), 4), 5);
    for (int step = 0; step < 4; ++step) {
        EXPECT_FALSE(find(u"n_back_match"_s)->isEnabled()) << step;
        // Calls the run directly, past the disabled button, to show that the run itself also
        // ignores a match this early.
        run.match(0);
        advance(2000);
    }
    EXPECT_TRUE(find(u"n_back_match"_s)->isEnabled());
    EXPECT_EQ(run.falseAlarms(), 0);
    while (!run.isFinished()) {
        // Pressing 300 ms in, while the square is still lit, gives the mean of 300; the other 1700
        // ms complete the 2000 ms step.
        advance(300);
        if (run.isTarget())
            pressOn(u"n_back_match"_s);
        advance(1700);
    }
    drain();

    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().score, 1000);
    EXPECT_EQ(handed.first().meanReactionTimeMs, 300);
    EXPECT_EQ(
        handed.first().insight, u"Sharp! You held 4 steps in mind without slipping. The next level goes faster."_s);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(runs().size(), 1);
}

} // namespace

TEST_F(NBackTest, TheLitCellAndTheFlashFadeOnTheClock)
{
    NBackGame *game = openGame(params(1), 20);
    press(u"n_back_start"_s);
    NBackRun &run = game->run();
    const CellLookFades &cells = game->grid().cellLooks();
    const int first = run.sequence().first();
    // The neighbouring cell, wrapping from 8 to 0, is not lit and so supplies the resting colour.
    const QColor dim = cells.shown((first + 1) % 9).fill;
    const QColor lit = QColor::fromRgba(0xFFA78BFA);
    // Lighting a cell only starts its fade, so at time zero it still has the resting colour.
    EXPECT_EQ(cells.shown(first).fill, dim);
    EXPECT_EQ(cells.fade(first).ticker().interval(), GameFade::tickMs);
    advance(3 * GameFade::tickMs);
    // Three ticks are 48 ms, so the colour must be that share of the fade time along the way from
    // dim to lit.
    EXPECT_EQ(cells.shown(first).fill, blendColor(dim, lit, 48.0 / NBackGrid::cellFadeMs));
    advance(NBackGrid::cellFadeMs - 3 * GameFade::tickMs);
    EXPECT_EQ(cells.shown(first).fill, lit);
    // Dark again after 500 ms, over the same time.
    advance(500 - NBackGrid::cellFadeMs);
    EXPECT_TRUE(cells.fade(first).isRunning());
    advance(NBackGrid::cellFadeMs);
    EXPECT_EQ(cells.shown(first).fill, dim);

    // A missed target flashes the border amber, in and out.
    advance(2600 - 500 - NBackGrid::cellFadeMs);
    while (!run.isTarget())
        advance(2600);
    // Read before the miss, while the border is at rest, to serve as the start and end colour of
    // the flash.
    const QColor neutral = game->grid().borderLook().shown(0).edge;
    advance(2600);
    ASSERT_EQ(run.flash(), 0xFFF59E0B);
    const QColor amber = QColor::fromRgba(0xFFF59E0B);
    advance(2 * GameFade::tickMs);
    EXPECT_EQ(game->grid().borderLook().shown(0).edge, blendColor(neutral, amber, 32.0 / NBackGrid::borderFadeMs));
    advance(NBackGrid::borderFadeMs - 2 * GameFade::tickMs);
    EXPECT_EQ(game->grid().borderLook().shown(0).edge, amber);
    // Reaches the end of the flash, measured from its start. The border only begins to fade back
    // there and needs another borderFadeMs to come to rest.
    advance(NBackRun::flashMs - NBackGrid::borderFadeMs);
    EXPECT_TRUE(game->grid().borderLook().fade(0).isRunning());
    advance(NBackGrid::borderFadeMs);
    EXPECT_EQ(game->grid().borderLook().shown(0).edge, neutral);
}

// During a run the whole grid, its frame included, lies above the MATCH button: at its largest
// where the window has the height, and as large as the room left above the button where it has not
// (the smallest window), in either theme.
TEST_F(NBackTest, TheGridFitsAboveTheMatchButton)
{
    for (const QSize size : {QSize(760, 560), QSize(900, 900)}) {
        window->resize(size);
        // The navigator is a plain child of the window with no layout to size it, so both have to
        // be resized.
        navigator->resize(size);
        for (const bool dark : {true, false}) {
            AppColors::setDark(dark);
            const std::string at = std::to_string(size.height()) + (dark ? " dark" : " light");
            NBackGame *game = openGame(params(1), 20);
            press(u"n_back_start"_s);
            // Moves on to the second step, past the opening one in which MATCH is disabled.
            advance(2600);
            ASSERT_TRUE(find(u"n_back_match"_s)->isVisible()) << at;
            const NBackGrid &grid = game->grid();
            // board() is in the grid's coordinates; mapping it to the window makes it comparable
            // with the button and the instruction, which are mapped the same way.
            const QRect board(grid.mapTo(window.get(), grid.board().topLeft()), grid.board().size());
            QWidget *match = find(u"n_back_match"_s);
            EXPECT_LT(board.bottom(), match->mapTo(window.get(), QPoint()).y()) << at;
            QWidget *top = find(u"n_back_instruction"_s);
            EXPECT_GT(board.top(), top->mapTo(window.get(), QPoint(0, top->height())).y()) << at;
            // Square, every cell inside it, and no smaller than the room it was given allows.
            EXPECT_EQ(board.width(), board.height()) << at;
            // The side is the smallest of the room's width, its height and maxSide, so the board
            // stays square and shrinks only when there is too little room.
            EXPECT_EQ(board.width(), std::min({grid.width(), grid.height(), NBackGrid::maxSide})) << at;
            for (int i = 0; i < 9; ++i) {
                const QWidget *cell = grid.findChild<QWidget *>(u"n_back_cell_%1"_s.arg(i));
                // A cell's object name ends in _lit while it is lit, so the plain name misses that
                // one.
                if (!cell)
                    cell = grid.findChild<QWidget *>(u"n_back_cell_%1_lit"_s.arg(i));
                ASSERT_NE(cell, nullptr) << at;
                // geometry() is relative to the cell's parent and board() to the grid, so the
                // comparison relies on the cells being direct children of the grid.
                EXPECT_TRUE(grid.board().contains(cell->geometry())) << at;
            }
            if (size.height() == 900)
                EXPECT_EQ(board.width(), NBackGrid::maxSide) << at;
            else
                saveScreenshot(*window, u"n_back_run_small_window_"_s + (dark ? u"dark"_s : u"light"_s));
            // find() looks through every page in the navigator, so this game must be gone before
            // the next one opens with the same widget names.
            navigator->popToFirst();
            settle();
        }
    }
}
