/*
 * Plays the flanker game on scripted trials and checks its time limit, its scoring and the result
 * it records. Each trial shows a fixation cross and then the arrows, and ends with an answer or a
 * timeout; the tally built up this way is what the score is worked out from. The scoring is first
 * tested on hand-made tallies, and the later tests reach the same figures by playing whole runs
 * with answer(). Finished runs are read back from the controller's cognitive engine, after
 * drain().
 */
#include "adaptive_game_fixture.h"

#include "games/views/adaptive_games/adaptive_time_bar.h"
#include "games/views/flanker/flanker_game.h"
#include "games/views/flanker/flanker_run.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

class FlankerTest : public AdaptiveGameFixture
{
protected:
    // Every trial's target and congruence from the script: left targets, alternating congruence
    // starting with a congruent trial.
    FlankerGame *openGame(GameParams given, int trials)
    {
        std::vector<double> draws;
        // Two draws per trial, target first: 1 is a left target, then 1 makes the trial congruent
        // and 0 incongruent.
        for (int i = 0; i < trials; ++i)
            draws.insert(draws.end(), {1, i % 2 == 0 ? 1.0 : 0.0});
        auto random = std::make_unique<ScriptedRandom>(draws);
        script = random.get();
        given.count = trials;
        return open(new FlankerGame(std::move(given), std::move(random)));
    }

    // Shows the arrows, waits `ms` and presses left (right when `wrong`).
    void answer(int ms, bool wrong = false)
    {
        // The response time counts from the moment the arrows appear, so a press after `ms` is
        // measured as exactly `ms`. The trial must be at the start of its fixation, and `ms` must
        // stay below the time limit or the trial times out first.
        advance(FlankerRun::fixationMs);
        advance(ms);
        pressOn(wrong ? u"flanker_right"_s : u"flanker_left"_s);
    }

    QList<CognitiveGameResult> runs() const
    {
        return controller().cognitiveEngine().resultsFor(CognitiveGameType::flanker);
    }

    ScriptedRandom *script = nullptr;
};

TEST_F(FlankerTest, TheLevelSetsTheTimeLimit)
{
    // The limit falls by 35 ms per level: 1465 − 9 × 35 = 1150 at level 10, and 1465 − 19 × 35 =
    // 800 at level 20.
    for (auto [level, ms] : {std::pair{1, 1465}, {10, 1150}, {20, 800}})
        EXPECT_EQ(FlankerRun::timeLimitMsFor(level), ms) << level;
}

TEST_F(FlankerTest, ScoreWeighsAccuracySpeedAndTheFlankerEffect)
{
    // No right answer: every mean falls back to 900 ms.
    const FlankerScore none = scoreFlanker({.incorrect = 8, .timeouts = 8});
    EXPECT_EQ(none.meanRtMs, 900);
    EXPECT_EQ(none.effectMs, 0);
    EXPECT_EQ(none.score, 267);
    EXPECT_EQ(none.xp, 28);
    // All right at a 450 ms mean with a 30 ms effect.
    const FlankerScore sharp = scoreFlanker({.correct = 4, .congruentMs = {435, 435}, .incongruentMs = {465, 465}});
    EXPECT_EQ(sharp.meanRtMs, 450);
    EXPECT_EQ(sharp.effectMs, 30);
    EXPECT_EQ(sharp.score, 1000);
    EXPECT_EQ(sharp.xp, 65);
    // Right only on congruent trials: the incongruent mean is the overall mean.
    const FlankerScore congruentOnly = scoreFlanker({.correct = 2, .incorrect = 2, .congruentMs = {600, 701}});
    // (600 + 701) / 2 = 650.5, which rounds up. Using this mean for the missing incongruent one
    // makes the effect 0 instead of a made-up difference.
    EXPECT_EQ(congruentOnly.meanRtMs, 651);
    EXPECT_EQ(congruentOnly.incongruentRtMs, 651);
    EXPECT_EQ(congruentOnly.effectMs, 0);
    // A slow, distracted run: speed and effect points at their floors.
    const FlankerScore slow = scoreFlanker({.correct = 2, .congruentMs = {1200}, .incongruentMs = {1600}});
    EXPECT_EQ(slow.effectMs, 400);
    // The terms are accuracy, speed and effect. Both answers are right, so accuracy gives its full
    // 600 despite the slow 1400 ms mean.
    EXPECT_EQ(slow.score, 600 + 80 + 0);
}

TEST_F(FlankerTest, TrialsRunOnPreciseTimersAndFixationPressesCountNothing)
{
    FlankerGame *game = openGame(params(10), 2);
    FlankerRun &run = game->run();
    EXPECT_EQ(textOf(u"flanker_stimulus"_s), u"+"_s);
    EXPECT_EQ(textOf(u"flanker_status"_s), u"Lvl 10 • Trial 1 of 2"_s);
    EXPECT_EQ(run.trialTimer().interval(), 350);
    pressOn(u"flanker_left"_s);
    EXPECT_EQ(run.tally().correct + run.tally().incorrect, 0);

    advance(350);
    EXPECT_EQ(textOf(u"flanker_stimulus"_s), u"← ← ← ← ←"_s);
    EXPECT_EQ(run.trialTimer().interval(), 1150);
    EXPECT_EQ(run.ticker().interval(), 20);
    // 820 ms is 41 whole ticks of 20 ms, so the bar has just been refreshed and its fraction can
    // be compared exactly; 330 ms of the limit remain.
    advance(820);
    EXPECT_NEAR(find<AdaptiveTimeBar>(u"flanker_bar"_s)->fraction(), 1 - 820.0 / 1150, 1e-9);
    EXPECT_EQ(find<AdaptiveTimeBar>(u"flanker_bar"_s)->color(), QColor::fromRgba(0xFFEF4444));
    advance(330);
    EXPECT_EQ(run.tally().timeouts, 1);
    EXPECT_EQ(run.trial(), 2);
    // A timeout adds no response time, so it cannot pull the mean towards the limit.
    EXPECT_TRUE(run.tally().congruentMs.isEmpty());

    advance(350);
    EXPECT_EQ(textOf(u"flanker_stimulus"_s), u"→ → ← → →"_s);
    advance(432);
    pressOn(u"flanker_left"_s);
    EXPECT_EQ(run.tally().incongruentMs, QList<int>{432});
    EXPECT_TRUE(run.isFinished());
    // The buttons stay on screen under the sheet but the run takes no more answers.
    run.answer(true, 0);
    run.timeOut();
    EXPECT_EQ(run.tally().correct, 1);
    drain();
    EXPECT_EQ(runs().size(), 1);
}

TEST_F(FlankerTest, AHubRunRecordsOnceAndPlayAgainKeepsTheLevel)
{
    FlankerGame *game = openGame(params(), 16);
    EXPECT_EQ(game->run().level(), 4);
    // Odd trials are congruent and even ones incongruent. Eight answers at 435 ms and eight at 465
    // ms give a mean of 450 and an effect of 30, the figures of the sharp tally above.
    for (int trial = 1; trial <= 16; ++trial)
        answer(trial % 2 == 1 ? 435 : 465);
    drain();

    ASSERT_EQ(runs().size(), 1);
    const CognitiveGameResult result = runs().first();
    EXPECT_EQ(result.score, 1000);
    EXPECT_EQ(result.xpEarned, 65);
    EXPECT_EQ(result.meanReactionTimeMs, 450);
    EXPECT_EQ(result.gameName, u"Arrow Vorez (Flanker)"_s);
    EXPECT_EQ(result.insight, u"Sharp vorez! The surrounding arrows barely slowed you down."_s);
    EXPECT_EQ(result.metrics.dump(),
        R"({"correctTrials":16,"incorrectTrials":0,"timeouts":0,"meanRtMs":450,"congruentRtMs":435,)"
        R"("incongruentRtMs":465,"flankerEffectMs":30,"level":4})");
    EXPECT_EQ(controller().levelFor(CognitiveGameType::flanker), 5);
    ASSERT_EQ(brainLogs().size(), 1);
    EXPECT_EQ(brainLogs().first().value("calibration", ""), "full");
    EXPECT_EQ(textOf(u"game_result_level_chip"_s), u"LEVEL UP  •  Lvl 4 → 5"_s);

    // The 16 trials took all 32 draws, so the replay's first trial needs a new pair before the
    // button is pressed.
    script->add({0, 1});
    press(u"game_result_play_again"_s);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(game->run().level(), 4);
    EXPECT_EQ(game->run().trial(), 1);
    EXPECT_EQ(game->run().tally().correct, 0);
    EXPECT_EQ(textOf(u"flanker_stimulus"_s), u"+"_s);
}

TEST_F(FlankerTest, EmbeddedAtAFixedLevelTheCallerTakesTheResult)
{
    QList<CognitiveGameResult> handed;
    GameParams given = params(12);
    given.embedded = true;
    given.onComplete = [&](const CognitiveGameResult &result) { handed.append(result); };
    FlankerGame *game = openGame(given, 12);
    EXPECT_EQ(find(u"flanker_back"_s), nullptr);
    EXPECT_EQ(game->run().timeLimitMs(), 1080);
    // The targets all point left, so pressing right is wrong each time. Only right answers are
    // timed: the 500 ms presses do not count, the 900 ms fallback applies, and the score is again
    // 267.
    for (int trial = 1; trial <= 12; ++trial)
        answer(500, true);
    drain();

    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().score, 267);
    EXPECT_EQ(handed.first().difficultyLevel, 12);
    EXPECT_EQ(handed.first().insight,
        u"The side arrows are pulling your attention. Lock your eyes on the middle arrow only."_s);
    EXPECT_FALSE(sheetShown());
    // Handing the result to the caller comes on top of storing and logging it, not instead.
    EXPECT_EQ(runs().size(), 1);
    EXPECT_EQ(brainLogs().size(), 1);
}

} // namespace
