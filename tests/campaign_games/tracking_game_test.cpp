/*
 * Takes the ball-tracking game through its phases of preview, motion, picking and feedback, and
 * checks rounds, credit, twists and results. toPhase() moves the clock until the run reaches a
 * phase, and balls are then pressed where the arena places them. playRound() joins these steps and
 * lets the feedback run out, so calls can follow one another. Tests of the motion call
 * motionStep() themselves, which moves the elapsed time by 16 ms while the clock stands still.
 */
#include "campaign_fixture.h"

#include "await.h"
#include "clock_timer.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/object_tracking/tracking_arena.h"
#include "games/views/object_tracking/tracking_game.h"
#include "games/views/object_tracking/tracking_run.h"
#include "material_names.h"
#include "models/level_progress.h"
#include "screens/brain/level_map_cell.h"
#include "screens/brain/level_map_screen.h"
#include "state/vorez_controller.h"
#include "widgets/icon_view.h"

#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

// Returns 101, one past the last level tried, when no level fits. The caller must check for at
// most 100 before it opens the result.
int firstTrackingLevel(const std::function<bool(const TrackingLevel &)> &test)
{
    for (int level = 1; level <= 100; ++level) {
        if (test(TrackingLevel::of(level)))
            return level;
    }
    return 101;
}

class TrackingGameTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        GameRegistry::set(Game::objectTracking, [this](const GameParams &params) {
            // The fixed seed makes the balls and the twist times the same in each test run.
            auto *game = new TrackingGame(params, std::make_unique<SeededLevelRandom>(3));
            games.append(game);
            return game;
        });
    }

    // Opens the campaign map (its builder passes 4 rounds, as the hub does) and taps the level.
    TrackingGame *openLevel(int level)
    {
        // Earlier levels get one star each so that the wanted cell can be opened; level 10 would
        // take nine saves.
        for (int l = 1; l < level; ++l)
            awaitOrFail(controller().saveLevelResult(Game::objectTracking, l, 1));
        auto *map = new LevelMapScreen(controller(), Game::objectTracking, QColor(0xFFD97706), [](int chosen) {
            GameParams params;
            params.controller = &controller();
            params.campaignLevel = chosen;
            params.count = 4;
            return GameRegistry::create(Game::objectTracking, params);
        });
        navigator->pushRoute(RouteKind::page, map);
        settle();
        find<LevelMapCell>(u"level_cell_%1"_s.arg(level))->click();
        settle();
        return games.last();
    }
    TrackingRun &run() const { return games.last()->run(); }

    void toPhase(TrackingPhase phase)
    {
        // Goes one tick at a time to stop at the start of the phase, where a larger step could run
        // past it. The bound of 2000 ends the loop if the phase isn't reached, and the assertion
        // then fails. It leaves this helper only, so the calling test goes on.
        for (int i = 0; i < 2000 && run().phase() != phase; ++i)
            clock->advance(TrackingRun::tickMs);
        ASSERT_EQ(run().phase(), phase);
        settle();
    }
    void pressBall(int ball)
    {
        // The centre is asked for at the moment of the press, so the balls should be at rest, as
        // they are while selecting.
        TrackingArena &arena = games.last()->arena();
        QTest::mouseClick(&arena, Qt::LeftButton, {}, arena.ballCentre(ball).toPoint());
    }
    // The balls of the round by kind: the targets by number (or in list order), then the others.
    QList<int> targetsInOrder() const
    {
        // A ball without a number matches whichever number is being looked for, and contains()
        // keeps it from being taken twice. Targets at 0 and 3 numbered 2 and 1 give {3, 0};
        // without numbers they give {0, 3}.
        QList<int> targets;
        for (int number = 1; number <= run().config().maxTargets; ++number) {
            for (int i = 0; i < run().balls().size(); ++i) {
                const TrackingBall &ball = run().balls().at(i);
                if (ball.isTarget && ball.number.value_or(number) == number && !targets.contains(i)) {
                    targets.append(i);
                    break;
                }
            }
        }
        return targets;
    }
    QList<int> others() const
    {
        QList<int> balls;
        for (int i = 0; i < run().balls().size(); ++i) {
            if (!run().balls().at(i).isTarget)
                balls.append(i);
        }
        return balls;
    }
    void playRound(const QList<int> &picks)
    {
        // The picks were worked out before this call, from the balls present then. The round to be
        // played must therefore be dealt before its picks are listed.
        toPhase(TrackingPhase::selecting);
        for (int ball : picks)
            pressBall(ball);
        // The last pick starts the feedback without a confirming press, so the list must hold as
        // many balls as the round has targets.
        ASSERT_EQ(run().phase(), TrackingPhase::feedback);
        clock->advance(1400);
        settle();
    }

    QList<QPointer<TrackingGame>> games;
};

TEST_F(TrackingGameTest, CampaignPlaysThreeRoundsWhateverTheCount)
{
    openLevel(1);
    EXPECT_EQ(textOf(u"tracking_subtitle"_s), u"Level 1 · Easy"_s);
    const TrackingLevel cfg = TrackingLevel::of(1);
    EXPECT_TRUE(showsLabel(u"Track %1 of %2 balls · 3 rounds"_s.arg(cfg.maxTargets).arg(cfg.balls)));
    // That line's icon is the target of the game's catalogue card.
    const QList<IconView *> icons = find(u"level_intro"_s)->findChildren<IconView *>();
    EXPECT_TRUE(std::any_of(icons.begin(), icons.end(),
        [](const IconView *icon) { return icon->icon() == materialGlyph(u"track_changes"_s); }));
    // The map passed a count of 4, but a campaign level keeps to 3 rounds.
    EXPECT_EQ(run().rounds(), 3);
    press(u"level_intro_start"_s);
    EXPECT_EQ(textOf(u"tracking_prompt"_s), u"Remember the %1 glowing balls"_s.arg(cfg.maxTargets));
    EXPECT_TRUE(run().phaseTimer().isSingleShot());
    EXPECT_EQ(run().phaseTimer().interval(), cfg.previewMs);
    toPhase(TrackingPhase::tracking);
    EXPECT_EQ(run().ticker().interval(), 16);
    EXPECT_EQ(run().phaseTimer().interval(), cfg.trackMs);
    EXPECT_EQ(textOf(u"tracking_prompt"_s), u"Follow them with your eyes…"_s);

    // One step moves by 0.016 s of velocity, whatever time passed.
    const TrackingBall before = run().balls().first();
    const int elapsed = run().elapsedMs();
    run().motionStep();
    const TrackingBall after = run().balls().first();
    EXPECT_EQ(run().elapsedMs() - elapsed, 16);
    // A wall can change the step, so the plain product of velocity and time is checked just for a
    // ball that ends clear of both edges.
    if (after.x > cfg.ballRadius && after.x < 1 - cfg.ballRadius) {
        EXPECT_NEAR(after.x - before.x, before.vx * 0.016, 1e-12);
    }

    toPhase(TrackingPhase::selecting);
    const QList<int> targets = targetsInOrder();
    pressBall(targets.first());
    pressBall(targets.first()); // a second press deselects
    EXPECT_TRUE(run().selected().isEmpty());
    for (int ball : targets)
        pressBall(ball);
    EXPECT_EQ(textOf(u"tracking_prompt"_s), u"Perfect tracking!"_s);
    // Lets the first round's feedback end, so that targetsInOrder() below reads the balls of the
    // second round and not those just picked.
    clock->advance(900);
    playRound(targetsInOrder());
    playRound(targetsInOrder());
    ASSERT_TRUE(run().isFinished());
    EXPECT_EQ(run().round(), 3);
    EXPECT_EQ(run().stars(), 3);
    EXPECT_EQ(controller().levelProgress(Game::objectTracking).starsOn(1), 3);
    // Play again leads back to the intro, and the new run waits there for the start button.
    press(u"game_result_play_again"_s);
    settle();
    EXPECT_FALSE(run().isStarted());
    EXPECT_NE(find(u"level_intro_start"_s), nullptr);
}

TEST_F(TrackingGameTest, NumberedPicksInTheWrongOrderCostHalfAMissEach)
{
    // Three targets are needed for the prompt and for the sums below.
    const int level = firstTrackingLevel([](const TrackingLevel &l) { return l.numbered && l.maxTargets == 3; });
    ASSERT_LE(level, 100);
    openLevel(level);
    press(u"level_intro_start"_s);
    EXPECT_EQ(textOf(u"tracking_prompt"_s), u"Remember which ball is 1, 2 and 3"_s);
    toPhase(TrackingPhase::selecting);
    QList<int> order = targetsInOrder();
    // Turning 1, 2, 3 into 2, 3, 1 puts each pick in the wrong place. Three found balls at half
    // credit make 1.5, and the other 1.5 count as misses. The two rounds that follow are perfect,
    // so the sheet reads 9 of 9 with 1.5 misses.
    std::rotate(order.begin(), order.begin() + 1, order.end());
    for (int ball : order)
        pressBall(ball);
    EXPECT_EQ(run().credit(), 1.5);
    EXPECT_EQ(textOf(u"tracking_prompt"_s), u"3 of 3 found, 0 in the right order"_s);
    clock->advance(1400);
    playRound(targetsInOrder());
    playRound(targetsInOrder());
    ASSERT_TRUE(run().isFinished());
    EXPECT_EQ(run().misses(), 1.5);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"Found 9 of 9 targets · 1.5 misses"_s);
}

TEST_F(TrackingGameTest, BlinkHidesTheBallsForHalfASecondOfTrackingTime)
{
    const int level = TrackingLevel::introducedAt(TrackingTwist::blink);
    ASSERT_LE(level, 100);
    openLevel(level);
    press(u"level_intro_start"_s);
    ASSERT_EQ(run().twist(), TrackingTwist::blink);
    EXPECT_EQ(textOf(u"tracking_twist_hint"_s), u"Twist: the balls vanish for a moment. Keep tracking!"_s);
    toPhase(TrackingPhase::tracking);
    const int at = run().twistAtMs();
    // Stops one step short of the twist. If it were due at 1000 ms, the loop would end at 992 and
    // the next step would reach 1008.
    while (run().elapsedMs() + 16 < at)
        run().motionStep();
    EXPECT_FALSE(run().isBlinking());
    run().motionStep();
    EXPECT_TRUE(run().isBlinking());
    // With the same 1000 ms the loop ends at 1488, still inside the half second, and the next step
    // lands on 1504, past its end.
    while (run().elapsedMs() < at + 500 - 16)
        run().motionStep();
    EXPECT_TRUE(run().isBlinking());
    run().motionStep();
    EXPECT_FALSE(run().isBlinking());
}

TEST_F(TrackingGameTest, DecoysFlashOnlyOtherBallsForAbout300Ms)
{
    const int level = TrackingLevel::introducedAt(TrackingTwist::decoyFlash);
    ASSERT_LE(level, 100);
    openLevel(level);
    press(u"level_intro_start"_s);
    ASSERT_EQ(run().twist(), TrackingTwist::decoyFlash);
    toPhase(TrackingPhase::tracking);
    // Ends on the first step at or past the twist, when the flash has just begun. One or two balls
    // may flash, and a target among them would give its place away.
    while (run().elapsedMs() < run().twistAtMs())
        run().motionStep();
    int flashing = 0;
    for (const TrackingBall &ball : run().balls()) {
        EXPECT_FALSE(ball.flashing && ball.isTarget);
        flashing += ball.flashing ? 1 : 0;
    }
    EXPECT_GE(flashing, 1);
    EXPECT_LE(flashing, 2);
    // Steps are 16 ms long, so the check falls less than one step after the 300 ms are up.
    while (run().elapsedMs() < run().twistAtMs() + 300)
        run().motionStep();
    for (const TrackingBall &ball : run().balls())
        EXPECT_FALSE(ball.flashing);
}

TEST_F(TrackingGameTest, FeedGameWithEveryPickWrongScoresTheFloor)
{
    std::optional<CognitiveGameResult> handed;
    GameParams params{.controller = &controller(),
        .onComplete = [&handed](const CognitiveGameResult &result) { handed = result; },
        .embedded = true};
    // In the feed the count does set the number of rounds, unlike in a campaign level.
    params.count = 2;
    navigator->pushRoute(RouteKind::page, GameRegistry::create(Game::objectTracking, params));
    settle();
    EXPECT_EQ(find(u"tracking_back"_s), nullptr);
    EXPECT_EQ(run().rounds(), 2);
    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(textOf(u"tracking_subtitle"_s),
            u"Lvl %1 • Round %2 of 2"_s.arg(controller().levelFor(Game::objectTracking)).arg(round));
        // Cut to the number of targets, which is the number of picks that ends the selection. None
        // of them is a target, so the round earns no credit.
        playRound(others().mid(0, run().config().maxTargets));
    }
    ASSERT_TRUE(handed.has_value());
    // Two rounds without a right pick still score 120 and earn 26 XP, so neither value starts from
    // 0.
    EXPECT_EQ(handed->score, 120);
    EXPECT_EQ(handed->xpEarned, 26);
    EXPECT_EQ(handed->metrics.at("correctPicks"), 0);
    EXPECT_FALSE(handed->metrics.contains("campaignLevel"));
    EXPECT_EQ(TrackingRun::scoreOf(1, 3, 3), 1000);
    EXPECT_EQ(TrackingRun::numberList(1), u"1"_s);
}

} // namespace
