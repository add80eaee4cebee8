/*
 * Tests the reaction game at two depths: the bare rules for trials, stages, waits, points and
 * insight texts, and whole runs played through the widgets. In a run the random draws are scripted
 * and the clock is moved by hand, so a signal falls on a known millisecond at a known spot. Draws
 * have to be queued before the step that takes them: a wait before the press or pause that leads
 * to it, a decoy roll and a spot before the wait runs out. `waitDue` carries the length of the
 * queued wait into the next trial.
 */
#include "adaptive_game_fixture.h"

#include "games/views/reaction_test/reaction_difficulty.h"
#include "games/views/reaction_test/reaction_run.h"
#include "games/views/reaction_test/reaction_test_game.h"
#include "screenshots.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

using namespace Qt::StringLiterals;
using ReactionPhase = ReactionRun::Phase;

namespace {

class ReactionTestTest : public AdaptiveGameFixture
{
protected:
    // The game takes over the random source. `script` is a plain pointer to it, read before the
    // move, so that a test can add draws while a run is going; it belongs to the game opened last.
    ReactionTestGame *openGame(GameParams given)
    {
        auto random = std::make_unique<ScriptedRandom>();
        script = random.get();
        return open(new ReactionTestGame(std::move(given), std::move(random)));
    }

    // The next wait: alternately 450 and 1200 ms, so no draw is ever rejected.
    int scriptWait()
    {
        // The first value picks the range of the wait and the second is added to its lower end:
        // 0.1 and 0 give 450, 0.5 and 0 give 1200. Two waits 750 ms apart pass the check against
        // the last one.
        short_ = !short_;
        script->add({short_ ? 0.1 : 0.5, 0});
        return short_ ? 450 : 1200;
    }

    // From a wait to the signal without a decoy, at the middle of the area.
    void scriptSignal(int wait)
    {
        // 0.99 is the decoy roll, too high for a decoy, and the two halves place the spot. The run
        // takes them when the wait runs out, so they are queued before the clock moves.
        script->add({0.99, 0.5, 0.5});
        advance(wait);
        // A failed ASSERT leaves this helper but not the test that called it, so later failures
        // may only follow from this one.
        ASSERT_EQ(game->run().phase(), ReactionPhase::trigger);
    }

    QPoint centre() const { return game->run().spotCentre().toPoint(); }

    // One trial from its wait: the signal, then a hit after `ms`, then the pause when one follows.
    void hit(int ms)
    {
        scriptSignal(waitDue);
        advance(ms);
        pressOn(u"reaction_area"_s, centre());
        // After the last trial the run is finished and draws no further wait; queueing one then
        // would leave values unused in the script.
        if (game->run().phase() == ReactionPhase::trialDone) {
            waitDue = scriptWait();
            advance(ReactionRun::nextTrialMs);
        }
    }

    void begin(GameParams given)
    {
        // The script exists only once the game is open, and the press on the ready screen draws
        // the first wait, so the wait is queued between the two.
        game = openGame(std::move(given));
        waitDue = scriptWait();
        pressOn(u"reaction_area"_s);
        ASSERT_EQ(game->run().phase(), ReactionPhase::waiting);
    }

    QList<CognitiveGameResult> runs() const
    {
        return controller().cognitiveEngine().resultsFor(CognitiveGameType::reactionTest);
    }

    ScriptedRandom *script = nullptr;
    ReactionTestGame *game = nullptr;
    // Not reset by begin(), so the alternation runs on when a test opens several games.
    bool short_ = false;
    int waitDue = 0;
};

TEST_F(ReactionTestTest, TheLevelSetsTrialsStagesAndWindows)
{
    // Trials count from 1. Level 10 splits its seven trials into four and three, the odd one going
    // to the easier stage.
    const auto plan = [](int level) {
        QList<int> stages;
        for (int trial = 1; trial <= ReactionDifficulty::trialsFor(level); ++trial)
            stages.append(ReactionDifficulty::stageFor(level, trial, ReactionDifficulty::trialsFor(level)));
        return stages;
    };
    EXPECT_EQ(plan(1), (QList<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(plan(10), (QList<int>{2, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(plan(20), (QList<int>{3, 3, 3, 3, 3, 3, 3, 3}));
    // Both sides of each step: 6 and 7, then 13 and 14.
    for (auto [level, trials] : {std::pair{6, 6}, {7, 7}, {13, 7}, {14, 8}})
        EXPECT_EQ(ReactionDifficulty::trialsFor(level), trials) << level;
    // At stage 3 the circle stays for a limited time that shrinks with the level; stage 2 has no
    // limit, which is what nullopt stands for.
    EXPECT_EQ(ReactionDifficulty::targetWindowMs(3, 10), 900);
    EXPECT_EQ(ReactionDifficulty::targetWindowMs(3, 20), 700);
    EXPECT_EQ(ReactionDifficulty::targetWindowMs(2, 20), std::nullopt);
}

TEST_F(ReactionTestTest, AWaitCloseToTheLastOneIsDrawnAgain)
{
    // 0.5 and 600 give 1200 + 600 = 1800, only 300 from the last wait of 1500, so the pair is
    // rejected. 0.9 and 0 then give 3500, which stands. An empty script proves that both pairs
    // were drawn.
    ScriptedRandom random{0.5, 600, 0.9, 0};
    EXPECT_EQ(ReactionDifficulty::nextDelayMs(random, 1500), 3500);
    EXPECT_EQ(random.remaining(), 0);
    // With no last wait to compare with, the same 1800 stands at once.
    ScriptedRandom first{0.5, 600};
    EXPECT_EQ(ReactionDifficulty::nextDelayMs(first, std::nullopt), 1800);
    // The eighth draw stands however close it is.
    ScriptedRandom stuck;
    // Each pair gives 450 + 499 = 949, just 149 from the last wait of 800. Seven are rejected and
    // the eighth is taken, so the redrawing has an end whatever the source returns.
    for (int draw = 0; draw < 8; ++draw)
        stuck.add({0.1, 499});
    EXPECT_EQ(ReactionDifficulty::nextDelayMs(stuck, 800), 949);
    EXPECT_EQ(stuck.remaining(), 0);
}

TEST_F(ReactionTestTest, EveryErrorCostsItsPointsDownToTheFloor)
{
    // Six hits at 180 ms reach the full 1000, so any loss below comes from errors: 40 for a false
    // start, 60 for a miss, 15 for a tap off target. Two, one and three cost 80 + 60 + 45 = 185
    // and leave 815. Thirty false starts would cost 1200, but the score stops at 120.
    ReactionTally clean{.timesMs = {180, 180, 180, 180, 180, 180}, .stages = {0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(scoreReaction(clean), 1000);
    for (auto [falseStarts, misses, offTarget, score] :
        {std::tuple{1, 0, 0, 960}, {0, 1, 0, 940}, {0, 0, 1, 985}, {2, 1, 3, 815}, {30, 0, 0, 120}}) {
        ReactionTally tally = clean;
        tally.falseStarts = falseStarts;
        tally.misses = misses;
        tally.offTargetTaps = offTarget;
        EXPECT_EQ(scoreReaction(tally), score) << falseStarts << " " << misses << " " << offTarget;
    }
}

TEST_F(ReactionTestTest, InsightsSpeakOfDecoysFirst)
{
    // Decoys outrank speed: 200 ms alone would earn the praise for reflexes. Without decoys the
    // texts change between 259 and 260 ms.
    EXPECT_EQ(reactionInsight(300, 1), u"You tapped 1 red decoy. Wait for green: holding back is half the skill."_s);
    EXPECT_EQ(reactionInsight(200, 2), u"You tapped 2 red decoys. Wait for green: holding back is half the skill."_s);
    EXPECT_EQ(
        reactionInsight(260, 0), u"Solid response time! Relaxed, steady attention cuts 30-50ms off reaction time."_s);
    EXPECT_EQ(reactionInsight(259, 0),
        u"Lightning reflexes! Your average reaction time of 259ms is faster than 90% of players."_s);
}

TEST_F(ReactionTestTest, ALevelOneRunGoesFromFullScreenToCirclesAndRecordsOnce)
{
    begin(params(1));
    EXPECT_EQ(textOf(u"reaction_progress"_s), u"Lvl 1 • Trial 1 of 6"_s);
    EXPECT_EQ(textOf(u"reaction_header"_s), u"WAIT..."_s);
    // A false start repeats the same trial after the pause.
    pressOn(u"reaction_area"_s);
    EXPECT_EQ(textOf(u"reaction_header"_s), u"TOO EARLY!"_s);
    // This second press falls in the pause and must not count as another false start.
    pressOn(u"reaction_area"_s);
    EXPECT_EQ(game->run().tally().falseStarts, 1);
    waitDue = scriptWait();
    advance(ReactionRun::pauseMs);
    EXPECT_EQ(game->run().trial(), 1);
    EXPECT_EQ(game->run().phase(), ReactionPhase::waiting);

    scriptSignal(waitDue);
    EXPECT_EQ(textOf(u"reaction_header"_s), u"TAP NOW!"_s);
    EXPECT_FALSE(find(u"reaction_target"_s)->isVisible());
    advance(180);
    // At stage 0 the whole area is the target, so a tap in the corner counts although the spot was
    // drawn in the middle.
    pressOn(u"reaction_area"_s, QPoint(3, 3));
    EXPECT_EQ(textOf(u"reaction_header"_s), u"180 ms"_s);
    waitDue = scriptWait();
    advance(ReactionRun::nextTrialMs);
    hit(200);
    // Played step by step, because hit() would run through the pause in which the message stands.
    // Trial 4 is the first at stage 1, so the message comes after trial 3.
    scriptSignal(waitDue);
    advance(220);
    pressOn(u"reaction_area"_s, centre());
    EXPECT_EQ(textOf(u"reaction_message"_s), u"Harder now: A green circle will pop up somewhere. Tap it."_s);
    waitDue = scriptWait();
    advance(ReactionRun::nextTrialMs);

    scriptSignal(waitDue);
    EXPECT_TRUE(find(u"reaction_target"_s)->isVisible());
    // toPoint() rounds, and the middle of a rectangle can fall between two pixels, so a pixel of
    // difference each way is allowed.
    EXPECT_LE((find(u"reaction_target"_s)->geometry().center() - centre()).manhattanLength(), 2);
    advance(250);
    pressOn(u"reaction_area"_s, centre());
    waitDue = scriptWait();
    advance(ReactionRun::nextTrialMs);
    hit(260);
    hit(270);
    ASSERT_EQ(game->run().phase(), ReactionPhase::finished);
    // The signal stays up under the sheet, but the run takes no more taps.
    game->run().tapDown(centre(), 0);
    drain();

    ASSERT_EQ(runs().size(), 1);
    const CognitiveGameResult result = runs().first();
    EXPECT_EQ(result.gameName, u"Reaction Test"_s);
    // The six times add up to 1380, and 1380 / 6 = 230. The false start lowers only the accuracy:
    // six hits out of 6 + 1.
    EXPECT_EQ(result.meanReactionTimeMs, 230);
    EXPECT_DOUBLE_EQ(result.accuracy, 6.0 / 7);
    // Comparing the dumped text fixes the names, their order and the form of the values. The two
    // lists run in parallel, one entry for each completed trial; the false start leaves none.
    EXPECT_EQ(result.metrics.dump(),
        R"({"bestTimeMs":180,"meanTimeMs":230,"falseStarts":1,"decoyTaps":0,"misses":0,"offTargetTaps":0,)"
        R"("allTimesMs":[180,200,220,250,260,270],"stages":[0,0,0,1,1,1],"level":1})");
    EXPECT_EQ(
        result.insight, u"Lightning reflexes! Your average reaction time of 230ms is faster than 90% of players."_s);
    ASSERT_EQ(brainLogs().size(), 1);
    EXPECT_EQ(brainLogs().first().value("calibration", ""), "full");
    EXPECT_TRUE(sheetShown());

    // A given level always stays.
    press(u"game_result_play_again"_s);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(game->run().phase(), ReactionPhase::ready);
    EXPECT_EQ(game->run().level(), 1);
    EXPECT_EQ(textOf(u"reaction_header"_s), u"READY TO TEST"_s);
}

TEST_F(ReactionTestTest, PlayAgainPicksUpTheAdaptedLevel)
{
    // No level is given here, so the run takes the controller's, and a perfect run can move it.
    begin(params());
    EXPECT_EQ(game->run().level(), 4);
    for (int trial = 1; trial <= 6; ++trial)
        hit(180);
    drain();
    ASSERT_EQ(runs().size(), 1);
    EXPECT_EQ(runs().first().score, 1000);
    EXPECT_EQ(textOf(u"game_result_level_chip"_s), u"LEVEL UP  •  Lvl 4 → 5"_s);
    press(u"game_result_play_again"_s);
    EXPECT_EQ(game->run().level(), 5);
    EXPECT_EQ(game->run().totalTrials(), 6);
    EXPECT_EQ(textOf(u"reaction_progress"_s), u"Lvl 5 • Trial 1 of 6"_s);
}

TEST_F(ReactionTestTest, DecoysAndTheHitRadiusAtStageTwo)
{
    GameParams given = params(10);
    QList<CognitiveGameResult> handed;
    // Embedded, the game hands its result to the caller and shows neither its own buttons nor the
    // result sheet, but the engine still records the run.
    given.embedded = true;
    given.onComplete = [&](const CognitiveGameResult &result) { handed.append(result); };
    begin(given);
    EXPECT_EQ(find(u"game_restart"_s), nullptr);
    EXPECT_EQ(find(u"reaction_back"_s), nullptr);

    // A decoy comes up; a tap anywhere while it shows is a decoy tap and a false start.
    script->add({0.1, 0.5, 0.5});
    // 0.1 is a roll low enough for a decoy; its spot follows as it does for a target.
    advance(waitDue);
    ASSERT_EQ(game->run().phase(), ReactionPhase::decoy);
    EXPECT_TRUE(find(u"reaction_decoy"_s)->isVisible());
    pressOn(u"reaction_area"_s, QPoint(5, 5));
    EXPECT_EQ(textOf(u"reaction_header"_s), u"THAT WAS RED!"_s);
    EXPECT_EQ(game->run().tally().decoyTaps, 1);
    EXPECT_EQ(game->run().tally().falseStarts, 1);
    waitDue = scriptWait();
    advance(ReactionRun::pauseMs);
    EXPECT_EQ(game->run().trial(), 1);

    // A decoy left alone gives way to the target 600 to 1599 ms later.
    script->add({0.1, 0.5, 0.5});
    advance(waitDue);
    ASSERT_EQ(game->run().phase(), ReactionPhase::decoy);
    // The end of the decoy draws the rest of the wait: 600 + 300 = 900 ms.
    script->add({300});
    advance(ReactionRun::decoyMs);
    EXPECT_EQ(game->run().phase(), ReactionPhase::waiting);
    EXPECT_EQ(game->run().lastDelayMs(), 900);
    // No decoy roll here: after a decoy the target follows, and just its spot is drawn.
    script->add({0.5, 0.5});
    advance(900);
    ASSERT_EQ(game->run().phase(), ReactionPhase::trigger);
    // A tap 63 pixels out misses and one 60 out hits. The miss is counted but leaves the signal
    // up, so the trial can still be won, with its time measured from the signal.
    pressOn(u"reaction_area"_s, centre() + QPoint(63, 0));
    EXPECT_EQ(game->run().tally().offTargetTaps, 1);
    EXPECT_EQ(game->run().phase(), ReactionPhase::trigger);
    advance(300);
    pressOn(u"reaction_area"_s, centre() + QPoint(60, 0));
    EXPECT_EQ(game->run().tally().timesMs, QList<int>{300});
    // After the decoy's 900 ms neither usual wait would stand: a long one.
    script->add({0.9, 0});
    waitDue = 3500;
    advance(ReactionRun::nextTrialMs);

    for (int trial = 2; trial <= 4; ++trial)
        hit(300);
    // Stage 3: the circle vanishes after the level's window and the trial is played again.
    scriptSignal(waitDue);
    // 900 ms is the whole window at level 10, so the miss falls on this very step. The later hits
    // at 300 ms stay well inside it.
    advance(900);
    EXPECT_EQ(textOf(u"reaction_header"_s), u"TOO SLOW!"_s);
    EXPECT_EQ(game->run().tally().misses, 1);
    waitDue = scriptWait();
    advance(ReactionRun::pauseMs);
    EXPECT_EQ(game->run().trial(), 5);
    for (int trial = 5; trial <= 7; ++trial)
        hit(300);
    drain();

    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().difficultyLevel, 10);
    EXPECT_EQ(handed.first().insight, u"You tapped 1 red decoy. Wait for green: holding back is half the skill."_s);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(runs().size(), 1);
}

// At level 4 the circles start on trial 4, when three times are already shown: a circle at any
// corner of its range stands clear of them, in a small window and in a phone's.
TEST_F(ReactionTestTest, CirclesStayClearOfTheTimes)
{
    // 0 and 0.999 stand for the two ends of the range a spot is drawn from.
    const QList<std::pair<QSize, QPointF>> cases{
        {{760, 560}, {0.999, 0.999}},
        {{760, 560}, {0, 0}},
        {{360, 740}, {0.999, 0.999}},
        {{360, 740}, {0.5, 0.5}},
    };
    for (const auto &[size, spot] : cases) {
        const std::string name = std::to_string(size.width()) + " at " + std::to_string(spot.y());
        window->resize(size);
        navigator->resize(size);
        begin(params(4));
        for (int trial = 1; trial <= 3; ++trial)
            hit(200);
        // scriptSignal() would put the circle in the middle, so these draws are queued by hand.
        script->add({0.99, spot.x(), spot.y()});
        advance(waitDue);
        ASSERT_EQ(game->run().phase(), ReactionPhase::trigger) << name;
        QWidget *target = find(u"reaction_target"_s);
        QWidget *times = find(u"reaction_times"_s);
        ASSERT_TRUE(target->isVisible() && times->isVisible()) << name;
        EXPECT_FALSE(target->geometry().intersects(times->geometry())) << name;
        // The circle itself, without the glow that may fade past the area's edge.
        const QRect circle = target->geometry().adjusted(10, 10, -10, -10);
        EXPECT_TRUE(find(u"reaction_area"_s)->rect().contains(circle)) << name;
        // The circle is where the hit test looks for it.
        pressOn(u"reaction_area"_s, target->geometry().center());
        EXPECT_EQ(game->run().phase(), ReactionPhase::trialDone) << name;
        // Leaves this game before the next round opens another; begin() then sets `game` and
        // `script` anew.
        navigator->popToFirst();
        settle();
    }
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        begin(params(4));
        for (int trial = 1; trial <= 3; ++trial)
            hit(200);
        script->add({0.99, 0.3, 0.999});
        advance(waitDue);
        saveScreenshot(*window, u"reaction_circle_over_times_"_s + (dark ? u"dark"_s : u"light"_s));
        navigator->popToFirst();
        settle();
    }
}

TEST_F(ReactionTestTest, RestartAndLeavingRecordNothing)
{
    begin(params(1));
    // One finished trial gives the restart a time to clear, and as hit() runs through the pause, a
    // wait under way to stop.
    hit(200);
    press(u"game_restart"_s);
    EXPECT_EQ(game->run().phase(), ReactionPhase::ready);
    EXPECT_TRUE(game->run().tally().timesMs.isEmpty());
    EXPECT_FALSE(game->run().timer().isActive());
    waitDue = scriptWait();
    pressOn(u"reaction_area"_s);
    press(u"reaction_back"_s);
    // The run was left during a 450 ms wait. Ten seconds let any timer that outlived it fire
    // before the records are checked, and `game` is not read again.
    advance(10000);
    drain();
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_TRUE(brainLogs().isEmpty());
}

} // namespace
