/*
 * Plays the digit span game with scripted digits and a hand-moved clock, and checks its timing,
 * its judging of answers and the result it records. A round passes from displaying to input to
 * feedback, and the next round draws new digits from the script, so a test must supply enough
 * draws for every round it reaches. playRound() carries a whole round through these phases, while
 * tests of single steps move the clock themselves. Finished runs are read back from the
 * controller's cognitive engine, after drain().
 */
#include "adaptive_game_fixture.h"

#include "await.h"
#include "games/views/digit_span/digit_span_game.h"
#include "games/views/digit_span/digit_span_run.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "screenshots.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using Phase = DigitSpanRun::Phase;

namespace {

class DigitSpanTest : public AdaptiveGameFixture
{
protected:
    // A game whose digits come from the script.
    DigitSpanGame *openGame(GameParams given, std::vector<double> digits)
    {
        auto random = std::make_unique<ScriptedRandom>(digits);
        // Taken before ownership moves into the game; the pointer holds only as long as the game
        // keeps the object alive.
        script = random.get();
        return open(new DigitSpanGame(std::move(given), std::move(random)));
    }

    // Time from the start of a round to the input phase: a 600 ms lead-in, then for each digit its
    // display time and a 250 ms gap. At level 1 with three digits that is 600 + 3 × (785 + 250) =
    // 3705 ms.
    static int displayMs(int level, int span) { return 600 + span * (DigitSpanRun::digitTimeMs(level) + 250); }

    // Watches the digits, types `typed` (the sequence itself when empty) and lets the feedback run.
    void playRound(DigitSpanGame *game, QList<int> typed = {})
    {
        DigitSpanRun &run = game->run();
        advance(displayMs(run.level(), run.span()));
        ASSERT_EQ(run.phase(), Phase::input);
        // An empty list stands for the right answer, so this helper cannot play a round in which
        // nothing is typed.
        if (typed.isEmpty())
            typed = run.sequence();
        for (int digit : typed)
            pressOn(u"digit_span_key_%1"_s.arg(digit));
        if (typed.size() < run.sequence().size())
            pressOn(u"digit_span_key_OK"_s);
        // A full entry is judged when this wait ends. A short one was already judged at OK, so the
        // wait then runs inside the feedback phase, which has to last longer than autoSubmitMs for
        // the next check to hold.
        advance(DigitSpanRun::autoSubmitMs);
        ASSERT_EQ(run.phase(), Phase::feedback);
        advance(DigitSpanRun::feedbackMs);
    }

    // Changes only the last digit, wrapping 9 to 0, so the answer is certain to be wrong yet keeps
    // its full length and still submits itself. The sequence must not be empty.
    static QList<int> wrongFor(const QList<int> &sequence)
    {
        QList<int> wrong = sequence;
        wrong.last() = (wrong.last() + 1) % 10;
        return wrong;
    }

    // Gives 3, 0, 7, 4, 1, 8, 5, 2, 9, 6 and then repeats. Neighbouring digits always differ, and
    // every value is a valid digit.
    static std::vector<double> digits(int count)
    {
        std::vector<double> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back((i * 7 + 3) % 10);
        return draws;
    }

    ScriptedRandom *script = nullptr;
};

TEST_F(DigitSpanTest, LevelsSetTheStartingSpanAndDigitTime)
{
    for (auto [level, span] : {std::pair{1, 3}, {4, 3}, {5, 4}, {10, 5}, {19, 6}, {20, 7}})
        EXPECT_EQ(DigitSpanRun::startingSpanFor(level), span) << level;
    // The two ends lie 19 levels and 285 ms apart, which is 15 ms less per level on average.
    EXPECT_EQ(DigitSpanRun::digitTimeMs(1), 785);
    EXPECT_EQ(DigitSpanRun::digitTimeMs(20), 500);
    // Longest span and accuracy of the worked runs, and the floors.
    for (auto [span, accuracy, score] : {std::tuple{7, 1.0, 1000}, {0, 0.0, 200}, {7, 0.6, 900}, {3, 0.2, 395}})
        EXPECT_EQ(DigitSpanRun::scoreFor(span, accuracy), score) << span << " " << accuracy;
}

TEST_F(DigitSpanTest, DigitsShowOneAtATimeOnTheClock)
{
    DigitSpanGame *game = openGame(params(1), {4, 0, 9});
    DigitSpanRun &run = game->run();
    EXPECT_EQ(textOf(u"digit_span_banner"_s), u"Watch closely! Memorize the digits."_s);
    EXPECT_EQ(textOf(u"digit_span_status"_s), u"Lvl 1 • Round 1 • 3 Digits"_s);
    EXPECT_EQ(run.timer().interval(), 600);
    // One millisecond short of the lead-in nothing may show yet; the next one brings the first
    // digit.
    advance(599);
    EXPECT_FALSE(run.shownDigit());
    advance(1);
    EXPECT_EQ(run.shownDigit(), 4);
    EXPECT_EQ(run.timer().interval(), 785);
    EXPECT_TRUE(find(u"digit_span_disc"_s)->isVisible());
    EXPECT_FALSE(find(u"digit_span_keypad"_s)->isVisible());
    advance(785);
    EXPECT_FALSE(run.shownDigit());
    EXPECT_EQ(run.timer().interval(), 250);
    // Keys do nothing while the digits show.
    run.typeDigit(4);
    EXPECT_TRUE(run.entry().isEmpty());

    // 600 + 785 ms have passed, so this stops at 3704 of the 3705 ms and the phase must change on
    // the very next one.
    advance(displayMs(1, 3) - 600 - 785 - 1);
    EXPECT_EQ(run.phase(), Phase::displaying);
    advance(1);
    EXPECT_EQ(run.phase(), Phase::input);
    EXPECT_EQ(textOf(u"digit_span_banner"_s), u"Enter the numbers in exact forward order"_s);
    EXPECT_TRUE(find(u"digit_span_keypad"_s)->isVisible());
    for (int digit : {4, 0, 9})
        pressOn(u"digit_span_key_%1"_s.arg(digit));
    EXPECT_EQ(run.phase(), Phase::input);
    // The third digit fills the entry and starts the automatic submit, but the phase stays at
    // input until that timer fires.
    EXPECT_EQ(run.timer().interval(), DigitSpanRun::autoSubmitMs);
    advance(DigitSpanRun::autoSubmitMs);
    EXPECT_EQ(textOf(u"digit_span_banner"_s), u"Correct sequence! ✓"_s);
    EXPECT_EQ(run.longestSpan(), 3);
}

// The right and the wrong answer's banners read in either theme at the smallest size.
TEST_F(DigitSpanTest, TheFeedbackReadsInBothThemes)
{
    window->resize(760, 560);
    navigator->resize(760, 560);
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        // The game is opened after the theme is set. Its 20 draws cover the three digits of the
        // first round, the four of the second and the repeat that starts after the wrong answer.
        DigitSpanGame *game = openGame(params(1), digits(20));
        DigitSpanRun &run = game->run();
        for (const bool right : {true, false}) {
            advance(displayMs(run.level(), run.span()));
            for (int digit : right ? run.sequence() : wrongFor(run.sequence()))
                pressOn(u"digit_span_key_%1"_s.arg(digit));
            advance(DigitSpanRun::autoSubmitMs);
            ASSERT_EQ(run.phase(), Phase::feedback);
            EXPECT_EQ(textOf(u"digit_span_banner"_s).startsWith(u"Correct sequence!"_s), right);
            saveScreenshot(
                *window, u"digit_span_"_s + (right ? u"right_"_s : u"wrong_"_s) + (dark ? u"dark"_s : u"light"_s));
            advance(DigitSpanRun::feedbackMs);
        }
        // find() searches the whole navigator, so the old page has to be gone before the next game
        // brings widgets with the same names.
        navigator->popToFirst();
        settle();
    }
}

TEST_F(DigitSpanTest, OkJudgesOnlyAnEntryAndAWrongAnswerRepeatsTheSpan)
{
    DigitSpanGame *game = openGame(params(1), {1, 2, 3, 5, 6, 7});
    DigitSpanRun &run = game->run();
    advance(displayMs(1, 3));
    // OK on an empty entry is ignored: no strike, and the phase stays at input.
    pressOn(u"digit_span_key_OK"_s);
    EXPECT_EQ(run.phase(), Phase::input);

    pressOn(u"digit_span_key_1"_s);
    pressOn(u"digit_span_key_2"_s);
    pressOn(u"digit_span_key_DEL"_s);
    EXPECT_EQ(run.entry(), QList<int>{1});
    EXPECT_EQ(textOf(u"digit_span_box_0"_s), u"1"_s);
    // With one digit of three entered, OK judges at once instead of waiting for a full entry.
    pressOn(u"digit_span_key_OK"_s);
    EXPECT_EQ(run.phase(), Phase::feedback);
    EXPECT_EQ(run.strikes(), 1);
    EXPECT_EQ(textOf(u"digit_span_banner"_s), u"Incorrect. Sequence was 123"_s);

    advance(DigitSpanRun::feedbackMs);
    EXPECT_EQ(run.round(), 2);
    EXPECT_EQ(run.span(), 3);
    EXPECT_EQ(run.sequence(), (QList<int>{5, 6, 7}));
    // Both rounds took three digits, so the six draws are used up; a longer second round would
    // have needed a seventh.
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(DigitSpanTest, ADigitDeletedWhileTheAutomaticSubmitWaitsIsJudgedShort)
{
    DigitSpanGame *game = openGame(params(1), {1, 2, 3});
    DigitSpanRun &run = game->run();
    advance(displayMs(1, 3));
    for (int digit : {1, 2, 3})
        pressOn(u"digit_span_key_%1"_s.arg(digit));
    advance(DigitSpanRun::autoSubmitMs - 1);
    // Deleting does not stop the submit timer that the third digit started. When it fires a
    // millisecond later, the entry is judged as it stands, two digits against three.
    pressOn(u"digit_span_key_DEL"_s);
    EXPECT_EQ(run.phase(), Phase::input);
    advance(1);
    EXPECT_EQ(run.phase(), Phase::feedback);
    EXPECT_EQ(run.entry(), (QList<int>{1, 2}));
    EXPECT_EQ(run.strikes(), 1);
    EXPECT_EQ(textOf(u"digit_span_banner"_s), u"Incorrect. Sequence was 123"_s);
}

TEST_F(DigitSpanTest, APerfectRunLevelsUpAndPlayAgainKeepsTheLevel)
{
    // Each right answer lengthens the span by one, so five rounds from span 3 take 3 + 4 + 5 + 6 +
    // 7 = 25 draws and end at span 7.
    DigitSpanGame *game = openGame(params(), digits(3 + 4 + 5 + 6 + 7));
    ASSERT_EQ(game->run().level(), 4);
    playRound(game);
    for (int round = 2; round <= 5; ++round)
        playRound(game);
    drain();

    const QList<CognitiveGameResult> runs = controller().cognitiveEngine().resultsFor(CognitiveGameType::digitSpan);
    ASSERT_EQ(runs.size(), 1);
    const CognitiveGameResult &result = runs.first();
    EXPECT_EQ(result.score, 1000);
    EXPECT_EQ(result.xpEarned, 65);
    EXPECT_EQ(result.gameName, u"Digit Span Recall"_s);
    EXPECT_EQ(result.meanReactionTimeMs, 0);
    EXPECT_EQ(
        result.insight, u"Impressive working memory! A forward digit span of 7 is above the adult baseline (5-7)."_s);
    EXPECT_EQ(result.metrics.dump(),
        R"({"maxSpan":7,"correctRounds":5,"totalRounds":5,"strikes":0,"level":4,"startingSpan":3})");
    EXPECT_EQ(controller().levelFor(CognitiveGameType::digitSpan), 5);
    ASSERT_EQ(brainLogs().size(), 1);
    EXPECT_EQ(brainLogs().first().value("calibration", ""), "full");
    EXPECT_EQ(textOf(u"game_result_level_chip"_s), u"LEVEL UP  •  Lvl 4 → 5"_s);

    // The first run used all 25 draws, so the new run's opening three digits must be in the script
    // before the button is pressed. The stored level is now 5, yet the replay stays at 4.
    script->add({1, 1, 1});
    press(u"game_result_play_again"_s);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(game->run().level(), 4);
    EXPECT_EQ(game->run().span(), 3);
    EXPECT_EQ(game->run().round(), 1);
}

TEST_F(DigitSpanTest, TwoStrikesEndTheRunAtOnce)
{
    DigitSpanGame *game = openGame(params(1), digits(6));
    const QList<int> first = game->run().sequence();
    playRound(game, wrongFor(first));
    // The sequence is read only after the first round's feedback has passed, when the second
    // round's digits are in place. Both rounds have span 3, hence six draws in all.
    playRound(game, wrongFor(game->run().sequence()));
    drain();
    const QList<CognitiveGameResult> runs = controller().cognitiveEngine().resultsFor(CognitiveGameType::digitSpan);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().score, 200);
    EXPECT_EQ(runs.first().xpEarned, 25);
    EXPECT_EQ(runs.first().insight,
        u"Chunking numbers into groups of two or three (like phone numbers) will boost retention."_s);
    EXPECT_TRUE(sheetShown());
}

TEST_F(DigitSpanTest, EmbeddedAtAFixedLevelTheCallerTakesTheResult)
{
    QList<CognitiveGameResult> handed;
    GameParams given = params(10);
    given.embedded = true;
    given.onComplete = [&](const CognitiveGameResult &result) { handed.append(result); };
    // Level 10 starts at span 5. The span grows after a right answer and repeats after a wrong
    // one, so the rounds need 5 + 6 + 7 + 7 + 8 = 33 draws. Three right of five give accuracy 0.6,
    // and the longest right span is 7.
    DigitSpanGame *game = openGame(given, digits(5 + 6 + 7 + 7 + 8));
    EXPECT_EQ(find(u"digit_span_back"_s), nullptr);
    // Right at 5, right at 6, wrong at 7, right at 7, wrong at 8.
    playRound(game);
    playRound(game);
    playRound(game, wrongFor(game->run().sequence()));
    playRound(game);
    playRound(game, wrongFor(game->run().sequence()));
    drain();

    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().score, 900);
    EXPECT_EQ(handed.first().xpEarned, 60);
    EXPECT_DOUBLE_EQ(handed.first().accuracy, 0.6);
    EXPECT_EQ(handed.first().difficultyLevel, 10);
    EXPECT_FALSE(sheetShown());
    // The callback replaces the result sheet, not the recording: the run is still stored and
    // logged once.
    EXPECT_EQ(controller().cognitiveEngine().resultsFor(CognitiveGameType::digitSpan).size(), 1);
    EXPECT_EQ(brainLogs().size(), 1);
}

TEST_F(DigitSpanTest, LeavingMidRunRecordsNothing)
{
    // QPointer turns null when the page is destroyed, which shows that leaving really deletes the
    // game.
    QPointer<DigitSpanGame> game = openGame(params(1), digits(3));
    advance(displayMs(1, 3));
    pressOn(u"digit_span_key_1"_s);
    press(u"digit_span_back"_s);
    settle();
    EXPECT_TRUE(game.isNull());
    // Gives a timer that outlived the page time to fire and record something.
    advance(10000);
    drain();
    EXPECT_TRUE(controller().cognitiveEngine().resultsFor(CognitiveGameType::digitSpan).isEmpty());
    EXPECT_TRUE(brainLogs().isEmpty());
}

} // namespace
