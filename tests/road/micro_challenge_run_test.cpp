/*
 * Drives a run directly through ticks, taps and a fake clock, and checks the rules of the three
 * kinds of puzzle. The first random draw is scripted and picks the kind; the later draws come from
 * a fixed seed, so the questions and boards repeat from one test run to the next. Calling tick()
 * by hand stands in for a second passing, and endMemorising() and advanceRound() stand in for the
 * two flash recall timers. That order matters: tiles count only after endMemorising(), and a new
 * round comes only once the current one is over.
 */
#include "../levels/support/scripted_random.h"
#include "games/views/micro_challenge/micro_challenge_run.h"
#include "test_environment.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

class MicroChallengeRunTest : public TestEnvironment
{
protected:
    // A run of the given kind: the first draw is scripted, the rest come from a fixed seed.
    std::unique_ptr<MicroChallengeRun> runOf(MicroChallengeKind kind, unsigned int seed = 7)
    {
        // The kind is passed as its enum value in the one scripted draw. start() below must find
        // that draw first, or the run would be of another kind.
        auto random = std::make_unique<ScriptedRandom>(std::initializer_list<double>{double(int(kind))});
        random->continueWith(seed);
        auto run = std::make_unique<MicroChallengeRun>(u"session_exit"_s, std::move(random));
        run->start();
        return run;
    }

    // The value -1 is wrong for any question, because the choices on offer are above zero.
    static void answer(MicroChallengeRun &run, bool correct) { run.tapNumber(correct ? run.answer() : -1); }

    // Ends the run by time. The loop stops after durationSeconds ticks even if the run never
    // finishes, so a broken countdown fails an expectation instead of hanging.
    static void runOut(MicroChallengeRun &run)
    {
        for (int i = 0; i < MicroChallengeRun::durationSeconds && !run.isFinished(); ++i)
            run.tick();
    }

    // Taps n target cells not yet found.
    static void findTargets(MicroChallengeRun &run, int n)
    {
        // Cells already found are skipped, so a second call in the same round finds further ones.
        // If fewer than n are left, only those are tapped.
        for (int cell : run.targets()) {
            if (n == 0)
                break;
            if (!run.found().contains(cell)) {
                run.tapTile(cell);
                --n;
            }
        }
    }

    // Taps up to n cells that are neither targets nor already marked wrong, from cell 0 upwards.
    // Two such misses end a flash recall round.
    static void missTiles(MicroChallengeRun &run, int n)
    {
        for (int cell = 0; cell < run.gridSize() * run.gridSize() && n > 0; ++cell) {
            if (!run.targets().contains(cell) && !run.wrong().contains(cell)) {
                run.tapTile(cell);
                --n;
            }
        }
    }
};

TEST_F(MicroChallengeRunTest, EndsOnTheThirtiethTickOnce)
{
    // The run lasts 30 ticks: 29 leave one second and the 30th ends it and stops the ticker. The
    // tick and the answer after that must neither emit finished again nor count as an attempt.
    // With no answers at all the result still has the lowest score of 60.
    auto run = runOf(MicroChallengeKind::quickMath);
    QSignalSpy finished(run.get(), &MicroChallengeRun::finished);
    EXPECT_TRUE(run->ticker().isActive());
    EXPECT_EQ(run->ticker().timerType(), Qt::PreciseTimer);
    for (int i = 0; i < 29; ++i)
        run->tick();
    EXPECT_EQ(run->secondsLeft(), 1);
    EXPECT_FALSE(run->isFinished());
    run->tick();
    EXPECT_TRUE(run->isFinished());
    EXPECT_FALSE(run->ticker().isActive());
    run->tick();
    answer(*run, true);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(run->attempts(), 0) << "answers after the end are ignored";
    EXPECT_EQ(run->result()->score, 60);
    EXPECT_EQ(run->result()->xpEarned, 9);
}

TEST_F(MicroChallengeRunTest, ReactionTimesFollowTheClock)
{
    auto run = runOf(MicroChallengeKind::quickMath);
    // Only right answers leave a reaction time, but a wrong one restarts the measurement. The last
    // answer therefore counts 400 ms from the wrong one, not 1234 + 400 = 1634.
    clock->advance(700);
    answer(*run, true);
    clock->advance(1234);
    answer(*run, false);
    clock->advance(400);
    answer(*run, true);
    EXPECT_EQ(run->reactionTimesMs(), (QList<int>{700, 400}));
    EXPECT_EQ(run->correct(), 2);
    EXPECT_EQ(run->attempts(), 3);
}

TEST_F(MicroChallengeRunTest, SolvedNeedsTheCountAndHalfTheAnswersRight)
{
    struct Case
    {
        int required, correct, wrong;
        bool solved;
    };
    // Exactly half right is enough: 3 of 6 passes and 3 of 7 does not. Two of two is accurate but
    // below the count. With a requirement of zero or less the accuracy is not looked at either, so
    // five wrong answers still pass.
    for (const Case &c :
        {Case{3, 3, 3, true}, Case{3, 3, 4, false}, Case{3, 2, 0, false}, Case{0, 0, 0, true}, Case{-1, 0, 5, true}}) {
        SCOPED_TRACE(
            testing::Message() << c.required << " required, " << c.correct << " right, " << c.wrong << " wrong");
        auto run = runOf(MicroChallengeKind::quickMath);
        for (int i = 0; i < c.correct; ++i)
            answer(*run, true);
        for (int i = 0; i < c.wrong; ++i)
            answer(*run, false);
        EXPECT_FALSE(run->isSolved(c.required)) << "no result yet";
        runOut(*run);
        EXPECT_EQ(run->isSolved(c.required), c.solved);
    }
}

TEST_F(MicroChallengeRunTest, FlashRecallCountsTheTargetsOfTheUnfinishedRound)
{
    auto run = runOf(MicroChallengeKind::flashRecall);
    EXPECT_TRUE(run->revealTimer().isActive());
    EXPECT_EQ(run->revealTimer().interval(), 1200);
    EXPECT_EQ(run->gridSize(), 3);
    EXPECT_EQ(run->targets().size(), 3);
    // This tap comes before endMemorising(), so it must leave the cell unfound. The three finds
    // below then complete the round.
    findTargets(*run, 1);
    EXPECT_EQ(run->attempts(), 0) << "taps while memorising are ignored";

    run->endMemorising();
    findTargets(*run, 3);
    EXPECT_TRUE(run->isRoundOver());
    EXPECT_TRUE(run->advanceTimer().isActive());
    EXPECT_EQ(run->advanceTimer().interval(), 350);
    run->advanceRound();

    EXPECT_EQ(run->round(), 2);
    EXPECT_EQ(run->targets().size(), 4);
    run->endMemorising();
    findTargets(*run, 1);
    // One find and two misses end round 2 with three of its four targets still open. They count in
    // the total all the same.
    missTiles(*run, 2);
    run->advanceRound();

    EXPECT_EQ(run->round(), 3);
    EXPECT_EQ(run->gridSize(), 4);
    EXPECT_EQ(run->targets().size(), 5);
    run->endMemorising();
    findTargets(*run, 2);
    runOut(*run);

    // The rounds add 3 + 3 + 2 = 8 taps and 3 + 1 + 2 = 6 finds, out of 3 + 4 + 5 = 12 targets.
    // Accuracy is measured against the targets, 6 / 12 = 0.5, not against the taps, which would
    // give 0.75.
    EXPECT_EQ(run->attempts(), 8);
    EXPECT_EQ(run->correct(), 6);
    EXPECT_EQ(run->totalTargets(), 12);
    EXPECT_EQ(run->result()->metrics["attempted"], 12);
    EXPECT_DOUBLE_EQ(run->result()->accuracy, 0.5);
}

// A round that has ended takes no more taps and advances once, however often the advance fires.
TEST_F(MicroChallengeRunTest, AnEndedRoundIgnoresTapsAndAdvancesOnce)
{
    auto run = runOf(MicroChallengeKind::flashRecall);
    run->endMemorising();
    missTiles(*run, 2);
    ASSERT_TRUE(run->isRoundOver());
    // Both calls tap cells that would count in an open round, so attempts staying at 2 shows that
    // the ended round refused them.
    findTargets(*run, 1);
    missTiles(*run, 1);
    EXPECT_EQ(run->attempts(), 2);
    run->advanceRound();
    // The second call meets round 2, which is not over yet, and so must do nothing.
    run->advanceRound();
    EXPECT_EQ(run->round(), 2);
    EXPECT_FALSE(run->isRoundOver());

    run->endMemorising();
    // Two misses leave an advance pending when the time runs out. The end of the run has to cancel
    // it, and a late call must not open round 3.
    missTiles(*run, 2);
    runOut(*run);
    run->advanceRound();
    EXPECT_EQ(run->round(), 2) << "no advance after the end";
    EXPECT_FALSE(run->advanceTimer().isActive());
    EXPECT_FALSE(run->revealTimer().isActive());
}

TEST_F(MicroChallengeRunTest, FlashRecallTargetsNeverExceedTheBoard)
{
    auto run = runOf(MicroChallengeKind::flashRecall);
    for (int round = 1; round <= 16; ++round) {
        ASSERT_EQ(run->round(), round);
        // A round asks for its number plus two targets, up to the number of cells. Round 1 wants 3
        // of 9, while round 16 would want 18 and needs the cap if the board is smaller than that.
        EXPECT_EQ(run->targets().size(), std::min(round + 2, run->gridSize() * run->gridSize()));
        run->endMemorising();
        findTargets(*run, int(run->targets().size()));
        run->advanceRound();
    }
}

TEST_F(MicroChallengeRunTest, QuickMathChoicesArePositiveDistinctAndEvenAwayForProducts)
{
    auto run = runOf(MicroChallengeKind::quickMath, 11);
    int products = 0;
    for (int i = 0; i < 600; ++i) {
        const QList<int> &choices = run->mathChoices();
        ASSERT_EQ(choices.size(), 4);
        EXPECT_TRUE(choices.contains(run->answer()));
        // The set drops duplicates, so four entries mean four different choices.
        EXPECT_EQ(QSet<int>(choices.begin(), choices.end()).size(), 4);
        const bool product = run->question().contains(u'\u00d7');
        products += product;
        for (int choice : choices) {
            EXPECT_GT(choice, 0) << run->question().toStdString();
            if (product) {
                // For a product, the wrong choices keep the parity of the answer: with an answer
                // of 42, 40 or 46 may be offered but not 41. Otherwise odd or even alone would
                // give some away.
                EXPECT_EQ((choice - run->answer()) % 2, 0) << run->question().toStdString();
            }
        }
        // Right and wrong answers take turns, so the next question is checked after both.
        answer(*run, i % 2 == 0);
    }
    // Makes sure the parity check above really ran, since it is skipped for questions that are not
    // products.
    EXPECT_GT(products, 100);
}

TEST_F(MicroChallengeRunTest, ColourClashNeverPaintsAWordInItsOwnColour)
{
    auto run = runOf(MicroChallengeKind::colorClash, 5);
    for (int i = 0; i < 400; ++i) {
        EXPECT_NE(run->word(), run->ink());
        // Compared as a set because the order of the choices is free; only the presence of all
        // four colours matters.
        EXPECT_EQ(QSet<int>(run->colorChoices().begin(), run->colorChoices().end()), (QSet<int>{0, 1, 2, 3}));
        run->tapColor(i % 2 == 0 ? run->ink() : run->word());
    }
    EXPECT_EQ(run->correct(), 200) << "the ink's colour is right, the word's is wrong";
}

TEST_F(MicroChallengeRunTest, ReplaysResetTheRunAndNeverRepeatTheKind)
{
    auto run = runOf(MicroChallengeKind::flashRecall, 3);
    for (int i = 0; i < 60; ++i) {
        run->endMemorising();
        // Leaves a find behind when the kind is flash recall, so that the reset below has
        // something to clear.
        findTargets(*run, 1);
        runOut(*run);
        // Kept before replay(), which changes the kind of this same run.
        const MicroChallengeKind played = run->kind();
        run->replay();
        EXPECT_NE(run->kind(), played);
        EXPECT_FALSE(run->isFinished());
        EXPECT_FALSE(run->result().has_value());
        EXPECT_EQ(run->secondsLeft(), 30);
        EXPECT_EQ(run->correct(), 0);
        EXPECT_EQ(run->attempts(), 0);
        EXPECT_TRUE(run->reactionTimesMs().isEmpty());
        EXPECT_TRUE(run->ticker().isActive());
        if (run->kind() == MicroChallengeKind::flashRecall) {
            EXPECT_EQ(run->round(), 1);
            // Not zero: the first round is dealt by the replay itself, and its three targets are
            // already in the total.
            EXPECT_EQ(run->totalTargets(), 3);
        }
    }
}

} // namespace
