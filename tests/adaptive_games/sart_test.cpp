/*
 * Tests the sustained attention game, in which each digit but 3 is to be tapped. The level tables,
 * the drawing of a sequence and the scoring are checked directly; the other tests play whole runs
 * on a clock moved by hand. A trial is a visible digit followed by a mask, and the next one comes
 * after their summed time whether or not there was a tap, so the tests count in whole trials.
 */
#include "adaptive_game_fixture.h"

#include "clock_timer.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "games/views/game_kit/game_fade.h"
#include "games/views/sart/sart_game.h"
#include "games/views/sart/sart_run.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

class SartTest : public AdaptiveGameFixture
{
protected:
    // With no script, the draws come from a fixed seed. The tests therefore rely on how many
    // threes there are and not on where they fall.
    SartGame *openGame(GameParams given, int trials)
    {
        auto random = std::make_unique<ScriptedRandom>();
        random->continueWith(5);
        given.count = trials;
        return open(new SartGame(std::move(given), std::move(random)));
    }

    QList<CognitiveGameResult> runs() const
    {
        return controller().cognitiveEngine().resultsFor(CognitiveGameType::sart);
    }
};

TEST_F(SartTest, TheLevelSetsTimesAndTheShareOfThrees)
{
    // From level to level the digit loses 5 ms and the mask 25: level 10 shows 295 - 9 * 5 = 250
    // and masks 875 - 9 * 25 = 650.
    for (auto [level, visible, mask] : {std::tuple{1, 295, 875}, {10, 250, 650}, {20, 200, 400}}) {
        EXPECT_EQ(SartRun::digitVisibleMsFor(level), visible) << level;
        EXPECT_EQ(SartRun::maskMsFor(level), mask) << level;
    }
    for (int level = 1; level <= 20; ++level) {
        EXPECT_EQ(SartRun::noGoCount(45, level), level <= 7 ? 5 : level <= 15 ? 4 : 3) << level;
        EXPECT_EQ(SartRun::noGoCount(30, level), level <= 15 ? 3 : 2) << level;
        EXPECT_EQ(SartRun::noGoCount(18, level), 2) << level;
    }
    // The threes first, then the go digits, then one shuffle of the whole list; then each trial's size.
    SartRun run(20, 4, std::make_unique<ScriptedRandom>(std::initializer_list<double>{0, 7, 3, 2, 1, 2}));
    run.start();
    EXPECT_EQ(run.sequence(), (QList<int>{3, 3, 1, 9}));
    EXPECT_EQ(run.fontSize(), 88);
}

TEST_F(SartTest, ScoresWeighGoTapsWithholdsAndSteadiness)
{
    // Without a tap there is no time to average, so 600 stands in. The score is 0 for go taps, 500
    // for withholds, 100 for steadiness and a further 100.
    const SartScore idle = scoreSart({.noGoTrials = 5, .goTrials = 40, .omissionErrors = 40, .correctWithholds = 5});
    EXPECT_EQ(idle.meanMs, 600);
    EXPECT_EQ(idle.spreadMs, 0);
    EXPECT_EQ(idle.score, 700);
    // The opposite case: 300 for the go taps, nothing for withholds, then the same two hundreds.
    SartTally autopilot{.noGoTrials = 5, .goTrials = 40, .commissionErrors = 5};
    autopilot.tapTimesMs = QList<int>(40, 350);
    EXPECT_EQ(scoreSart(autopilot).score, 500);
    // A spread of 180 ms around the rounded mean costs 50 steadiness points.
    SartTally uneven{.noGoTrials = 2, .goTrials = 2, .correctWithholds = 2, .tapTimesMs = {200, 560}};
    EXPECT_EQ(scoreSart(uneven).meanMs, 380);
    EXPECT_EQ(scoreSart(uneven).spreadMs, 180);
    EXPECT_EQ(scoreSart(uneven).score, 300 + 500 + 50 + 100);
}

TEST_F(SartTest, NeverTappingWithholdsEveryThree)
{
    SartGame *game = openGame(params(1), 45);
    SartRun &run = game->run();
    EXPECT_EQ(textOf(u"sart_status"_s), u"Ready?"_s);
    press(u"sart_start"_s);
    EXPECT_EQ(run.sequence().size(), 45);
    EXPECT_EQ(run.sequence().count(3), 5);
    EXPECT_EQ(textOf(u"sart_status"_s), u"Digit 1 of 45"_s);
    EXPECT_EQ(textOf(u"sart_digit"_s), QString::number(run.digit()));
    EXPECT_EQ(run.maskTimer().interval(), 295);
    EXPECT_EQ(run.trialTimer().interval(), 1170);
    advance(295);
    EXPECT_EQ(textOf(u"sart_digit"_s), u"⊗"_s);
    advance(875);
    EXPECT_EQ(run.trialIndex(), 1);
    // One trial of 295 + 875 = 1170 ms has passed already, which leaves 44.
    advance(44 * 1170);
    drain();

    ASSERT_EQ(runs().size(), 1);
    const CognitiveGameResult result = runs().first();
    EXPECT_EQ(result.score, 700);
    EXPECT_EQ(result.xpEarned, 55);
    EXPECT_EQ(result.gameName, u"Sustained Attention (SART)"_s);
    EXPECT_EQ(result.insight, u"Great vigilance! You stayed present instead of tapping on autopilot."_s);
    EXPECT_EQ(result.metrics.dump(),
        R"({"commissionErrors":0,"omissionErrors":40,"correctWithholds":5,"noGoTrials":5,"meanRtMs":600,)"
        R"("rtStdDevMs":0,"level":1})");
    ASSERT_EQ(brainLogs().size(), 1);
    EXPECT_EQ(brainLogs().first().value("calibration", ""), "full");
    // Still under way under the sheet, but a late tap changes nothing.
    EXPECT_TRUE(run.isUnderWay());
    run.tap(0);
    EXPECT_EQ(run.tally().commissionErrors, 0);
    EXPECT_TRUE(run.tally().tapTimesMs.isEmpty());
}

TEST_F(SartTest, TappingEveryDigitSteadilyIsAutopilot)
{
    SartGame *game = openGame(params(), 45);
    SartRun &run = game->run();
    ASSERT_EQ(run.level(), 4);
    press(u"sart_start"_s);
    // At level 4 this is 280 + 800 = 1080 ms. The two advances in the loop, 330 and 750, add up to
    // it exactly; otherwise the taps would drift into other trials.
    const int trialMs = run.digitVisibleMs() + run.maskMs();
    for (int trial = 0; trial < 45; ++trial) {
        // During the mask, twice: the second tap counts for nothing.
        advance(run.digitVisibleMs() + 50);
        ASSERT_FALSE(run.isDigitVisible());
        pressOn(u"sart_box"_s);
        pressOn(u"sart_box"_s);
        advance(trialMs - run.digitVisibleMs() - 50);
    }
    drain();

    ASSERT_EQ(runs().size(), 1);
    const CognitiveGameResult result = runs().first();
    EXPECT_EQ(result.score, 500);
    EXPECT_EQ(result.meanReactionTimeMs, run.digitVisibleMs() + 50);
    // Five threes give five errors although each was tapped twice.
    EXPECT_EQ(result.metrics.value("commissionErrors", 0), 5);
    EXPECT_EQ(result.insight, u"Your taps went on autopilot. Slow your rhythm slightly so you can catch the 3."_s);

    press(u"game_result_play_again"_s);
    EXPECT_FALSE(sheetShown());
    // `run` was taken before the first game, so playing again has to restart the same object and
    // not replace it.
    EXPECT_EQ(run.level(), 4);
    EXPECT_EQ(run.trialIndex(), 0);
    EXPECT_TRUE(run.tally().tapTimesMs.isEmpty());
}

TEST_F(SartTest, EmbeddedAtLevelTwentyTheCallerTakesTheResult)
{
    QList<CognitiveGameResult> handed;
    GameParams given = params(20);
    given.embedded = true;
    given.onComplete = [&](const CognitiveGameResult &result) { handed.append(result); };
    SartGame *game = openGame(given, 30);
    EXPECT_EQ(find(u"sart_back"_s), nullptr);
    press(u"sart_start"_s);
    EXPECT_EQ(game->run().sequence().count(3), 2);
    // 200 ms of digit and 400 of mask.
    EXPECT_EQ(game->run().trialTimer().interval(), 600);
    advance(30 * 600);
    drain();

    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().difficultyLevel, 20);
    EXPECT_EQ(handed.first().score, 700);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(runs().size(), 1);
}

} // namespace

TEST_F(SartTest, TheBoxBorderFadesToTheFlashAndBack)
{
    SartGame *game = openGame(params(), 45);
    press(u"sart_start"_s);
    const CellLookFades &border = game->boxBorder();
    // A copy of the colour, taken before the tap; `border` is a live reference and changes with
    // the clock.
    const QColor neutral = border.shown(0).edge;
    advance(50);
    pressOn(u"sart_box"_s);
    // Fatal, because the next line reads the optional.
    ASSERT_TRUE(game->run().flash());
    const QColor flash = QColor::fromRgba(*game->run().flash());
    EXPECT_EQ(border.shown(0).edge, neutral);
    EXPECT_EQ(border.fade(0).ticker().interval(), GameFade::tickMs);
    advance(2 * GameFade::tickMs);
    EXPECT_EQ(border.shown(0).edge, blendColor(neutral, flash, 32.0 / SartGame::borderFadeMs));
    advance(SartGame::borderFadeMs - 2 * GameFade::tickMs);
    EXPECT_EQ(border.shown(0).edge, flash);
    // The flash ends flashMs after the tap, and its end starts a second fade. The border is thus
    // neutral again only borderFadeMs later.
    advance(SartRun::flashMs - SartGame::borderFadeMs);
    EXPECT_FALSE(game->run().flash());
    EXPECT_TRUE(border.fade(0).isRunning());
    advance(SartGame::borderFadeMs);
    EXPECT_EQ(border.shown(0).edge, neutral);
}
