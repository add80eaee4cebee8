/*
 * Drives the quiz level game through its widgets, from the map cell through the intro and the
 * questions to the result sheet, and checks the texts shown, the run's counters and the progress
 * the controller keeps. A test that needs its own script sets `tries` first and then opens the
 * level, because the level is built from that member. Time comes from the fixture's clock or from
 * ticks sent straight to the run, so the expected totals can be worked out by hand. The last test
 * leaves the script aside and plays one rolled question of each registered campaign.
 */
#include "campaign_fixture.h"

#include "await.h"
#include "clock_timer.h"
#include "games/levels/quiz_level.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/quiz_level/quiz_level_game.h"
#include "games/views/quiz_level/quiz_level_registration.h"
#include "games/views/quiz_level/quiz_level_run.h"
#include "models/level_progress.h"
#include "screens/brain/level_map_cell.h"
#include "screens/brain/level_map_screen.h"
#include "state/vorez_controller.h"

#include <memory>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

// A quiz level whose tries the test writes: each roll hands out the next scripted try, and the
// last one again once the script runs out.
class ScriptedQuizLevel final : public QuizLevel
{
public:
    // The base class is built before m_tries, so the question count and the seconds are read from
    // the first try before std::move empties the list. The list must hold at least one try.
    ScriptedQuizLevel(int level, QList<QuizAttempt> tries)
        : QuizLevel(level, int(tries.first().questions.size()), tries.first().secondsPerQuestion, 0)
        , m_tries(std::move(tries))
    { }

    QuizAttempt roll(LevelRandom &) const override
    {
        // With two tries the index runs 0, 1, 1: the counter keeps growing while min holds the
        // index at the last entry.
        const QuizAttempt attempt = m_tries.at(std::min(m_rolls, int(m_tries.size()) - 1));
        ++m_rolls;
        return attempt;
    }
    QString topic() const override { return u"Adding two numbers"_s; }
    QStringList tips() const override { return {u"Round, then adjust."_s}; }
    // Level 1 returns an empty list, so this line on an intro shows that a higher level is open.
    QStringList newRules() const override
    {
        return level() == 1 ? QStringList() : QStringList{u"Bigger numbers appear."_s};
    }

private:
    QList<QuizAttempt> m_tries;
    // Mutable because roll() is const. The count belongs to one level object, so a new object
    // starts the script over.
    mutable int m_rolls = 0;
};

// The right answer stands first and options.at(1) is one too many, which playTry() relies on for
// its wrong presses. For 10 the prompt is "9 + 1 = ?" and the options are 10, 11, 12 and 13.
QuizQuestion sumQuestion(int answer)
{
    const QString text = QString::number(answer);
    return QuizQuestion{.prompt = u"%1 + 1 = ?"_s.arg(answer - 1),
        .answer = text,
        .options = {text, QString::number(answer + 1), QString::number(answer + 2), QString::number(answer + 3)},
        .explanation = u"%1 and one more"_s.arg(answer - 1),
        .strategy = u"Count on"_s,
        .whyWrong = {}};
}

// Answers count up from 10, so the third question of a try has the answer 12. Tests name the
// option buttons by these numbers.
QuizAttempt sumsTry(int count, QStringList twists = {})
{
    QuizAttempt attempt{.secondsPerQuestion = 5, .twistLabels = std::move(twists)};
    for (int i = 0; i < count; ++i)
        attempt.questions.append(sumQuestion(10 + i));
    return attempt;
}

// Keeps weak pointers to the map and to each game the registry makes, so a test can tell a
// destroyed page from a live one.
class QuizLevelGameTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        GameRegistry::set(Game::mentalMath, [this](const GameParams &params) { return make(params); });
    }

    QuizLevelGame *make(const GameParams &params)
    {
        // The level builder copies `tries` when it runs, so a test has to assign its script before
        // openLevel(). A later change to the member doesn't reach a level that already exists.
        auto *game = new QuizLevelGame(
            Game::mentalMath, params, [this](int level) { return std::make_unique<ScriptedQuizLevel>(level, tries); },
            QColor(0xFFF59E0B), QColor(0xFFB45309));
        games.append(game);
        return game;
    }

    // Opens the mental-maths map and taps the level's cell, as the hub does.
    QuizLevelGame *openLevel(int level)
    {
        // The builder goes through the registry and so ends in make(), which appends to `games`.
        // That is how the new page reaches the return below.
        map = new LevelMapScreen(controller(), Game::mentalMath, QColor(0xFFF59E0B), [](int chosen) {
            GameParams params;
            params.controller = &controller();
            params.campaignLevel = chosen;
            return GameRegistry::create(Game::mentalMath, params);
        });
        navigator->pushRoute(RouteKind::page, map);
        settle();
        find<LevelMapCell>(u"level_cell_%1"_s.arg(level))->click();
        settle();
        // Null when no game has been made yet. After an earlier game, a tap that opens nothing
        // would return that earlier entry instead.
        return games.isEmpty() ? nullptr : games.last().data();
    }

    // Needs at least one game whose page is still alive. Callers ask again at each use, because
    // moving on to the next level brings another game and another run.
    QuizLevelRun &run() const { return games.last()->run(); }

    // Plays the whole try: the first `right` questions right, the rest wrong, each pressed after
    // its time (the last time repeats).
    void playTry(int right, QList<int> msEach)
    {
        press(u"level_intro_start"_s);
        for (int i = 0; i < run().questionCount(); ++i) {
            // The reference is used up before quiz_next moves on, so each pass reads its own
            // question. With `right` at 4 of 6, questions 0 to 3 get their answer and questions 4
            // and 5 get options.at(1).
            const QuizQuestion &question = run().question();
            // The index stops at the last entry, so {1000} gives each question one second.
            advance(msEach.at(std::min(i, int(msEach.size()) - 1)));
            press(u"quiz_option_"_s + (i < right ? question.answer : question.options.at(1)));
            press(u"quiz_next"_s);
            settle();
        }
    }

    QList<QuizAttempt> tries{sumsTry(6)};
    QPointer<LevelMapScreen> map;
    QList<QPointer<QuizLevelGame>> games;
};

// For six questions the marks are 4, 5 and 6 right. There is no line for a best result because the
// level hasn't been played yet.
TEST_F(QuizLevelGameTest, IntroShowsTheLevelHeaderRowsAndTwists)
{
    tries = {sumsTry(6, {u"Hidden prompt"_s})};
    openLevel(1);
    EXPECT_EQ(textOf(u"quiz_title"_s), u"MAT01 • MENTAL MATH"_s);
    EXPECT_EQ(textOf(u"quiz_subtitle"_s), u"Level 1 · Easy"_s);
    EXPECT_TRUE(showsLabel(u"6 questions · 5 s each"_s));
    EXPECT_TRUE(showsLabel(u"Clear: 4 right · 2 stars: 5 · 3 stars: all 6"_s));
    EXPECT_TRUE(showsLabel(u"Twist: Hidden prompt"_s));
    EXPECT_TRUE(showsLabel(u"Tip: Round, then adjust."_s));
    EXPECT_EQ(find(u"level_intro_best"_s), nullptr);

    press(u"level_intro_start"_s);
    EXPECT_EQ(textOf(u"quiz_subtitle"_s), u"Level 1 · Easy • 1 of 6"_s);
    EXPECT_EQ(textOf(u"quiz_prompt"_s), u"9 + 1 = ?"_s);
    EXPECT_EQ(run().ticker().interval(), 100);
    EXPECT_TRUE(run().ticker().isActive());
}

// Follows one total over three questions: 2000 ms for the first, nothing for the second and the
// 5000 ms limit for the third, 7000 ms in all.
TEST_F(QuizLevelGameTest, AnswerTimeCountsWholeTicksAndATimeOutTheLimit)
{
    openLevel(1);
    press(u"level_intro_start"_s);
    // The ticker follows the clock: 2.05 s is twenty whole ticks.
    clock->advance(2050);
    EXPECT_EQ(run().elapsedMs(), 2000);
    press(u"quiz_option_10"_s);
    EXPECT_EQ(run().answerMs(), 2000);
    EXPECT_FALSE(run().ticker().isActive());
    EXPECT_EQ(textOf(u"quiz_headline"_s), u"Right!"_s);
    EXPECT_EQ(textOf(u"quiz_strategy"_s), u"Strategy · Count on"_s);
    EXPECT_EQ(textOf(u"quiz_next"_s), u"Next"_s);

    press(u"quiz_next"_s);
    run().answer(u"11"_s); // before the first tick
    EXPECT_EQ(run().answerMs(), 2000);
    press(u"quiz_next"_s);

    // Sixty ticks would be 6 s, but the question settles at the limit of 5 s, and the ten ticks
    // after that add nothing.
    for (int i = 0; i < 60; ++i)
        run().tick();
    EXPECT_TRUE(run().isSettled());
    EXPECT_EQ(run().answerMs(), 7000);
    EXPECT_EQ(textOf(u"quiz_headline"_s), u"Time's up · answer: 12"_s);
    // A timeout leaves no chosen answer, which tells it apart from a wrong one.
    EXPECT_FALSE(run().chosen().has_value());
    run().answer(u"12"_s); // a late answer changes nothing
    EXPECT_EQ(run().correct(), 2);
}

// Three right is one short of the mark. The 6 s total isn't stored even though there is no earlier
// time to beat, and level 2 stays locked.
TEST_F(QuizLevelGameTest, BelowTheClearMarkSavesNothingAndOffersNoNextLevel)
{
    openLevel(1);
    playTry(3, {1000});
    EXPECT_EQ(controller().levelProgress(Game::mentalMath).starsOn(1), 0);
    EXPECT_FALSE(controller().levelProgress(Game::mentalMath).bestMsOn(1).has_value());
    EXPECT_EQ(textOf(u"game_result_level_outcome"_s), u"NOT CLEARED  •  Get 4 of 6 right"_s);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"3 of 6 right · 6 s"_s);
    EXPECT_EQ(find(u"game_result_levels"_s), nullptr);
    EXPECT_FALSE(controller().canPlayLevel(Game::mentalMath, 2));
}

// The best stars and the best time are kept apart: after four tries the three stars come from the
// third and the 16.5 s from the second.
TEST_F(QuizLevelGameTest, BestTimesCompareWithTheStoredBest)
{
    openLevel(1);
    // Five right of six earns two stars, and six questions at 3 s each make 18 s.
    playTry(5, {3000});
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"5 of 6 right · 18 s · New best!"_s);
    EXPECT_EQ(textOf(u"game_result_level_hint"_s), u"3 stars: all 6 right"_s);
    EXPECT_EQ(controller().levelProgress(Game::mentalMath).bestMsOn(1), 18000);
    EXPECT_TRUE(controller().canPlayLevel(Game::mentalMath, 2));

    press(u"game_result_play_again"_s);
    settle();
    EXPECT_EQ(textOf(u"level_intro_best"_s), u"Your best: 2 stars · 18 s"_s);
    // 5 × 2.7 s + 3 s = 16.5 s, which is 1.5 s under the stored 18 s. Four right is just a clear,
    // and that is enough for the time to count.
    playTry(4, {2700, 2700, 2700, 2700, 2700, 3000});
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"4 of 6 right · 16.5 s · New best! 1.5 s faster"_s);
    EXPECT_EQ(textOf(u"game_result_level_hint"_s), u"2 stars: 5 right"_s);
    press(u"game_result_play_again"_s);
    settle();
    playTry(6, {4000});
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"6 of 6 right · 24 s · Best 16.5 s"_s);
    press(u"game_result_play_again"_s);
    settle();
    // At 6 s this is the fastest try of the four, yet it isn't a clear, so 16.5 s stays the best.
    playTry(0, {1000});
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"0 of 6 right · 6 s · Best 16.5 s"_s);
    EXPECT_EQ(controller().levelProgress(Game::mentalMath).starsOn(1), 3);
    EXPECT_EQ(controller().levelProgress(Game::mentalMath).bestMsOn(1), 16500);
}

TEST_F(QuizLevelGameTest, NextLevelReplacesTheGameAndTheMapFollows)
{
    openLevel(1);
    playTry(6, {1000});
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(controller().levelProgress(Game::mentalMath).currentLevel(), 2);
    EXPECT_EQ(textOf(u"game_result_code"_s), u"MAT01 • LEVEL 1"_s);
    press(u"game_result_primary"_s);
    settle();
    ASSERT_EQ(games.size(), 2);
    // The weak pointer reads null because the first game's page was deleted and not just covered.
    // This is why back from level 2 leads straight to the map.
    EXPECT_EQ(games.first(), nullptr);
    EXPECT_EQ(textOf(u"quiz_subtitle"_s), u"Level 2 · Easy"_s);
    EXPECT_TRUE(showsLabel(u"Bigger numbers appear."_s));
    EXPECT_EQ(navigator->topRoute(), navigator->routeOf(games.last()));

    press(u"quiz_back"_s);
    settle();
    EXPECT_EQ(navigator->topRoute(), navigator->routeOf(map));
}

// The two sums have the answers 10 and 11, so option 11 is wrong for the first question and right
// for the second. A wrong number settles the question at once; a right one opens the rule stage.
TEST_F(QuizLevelGameTest, RuleStageNeedsTheRightNumberAndTheRightRule)
{
    QuizAttempt attempt = sumsTry(2);
    for (QuizQuestion &question : attempt.questions)
        question.ruleCheck = RuleCheck{.choices = {u"Add one"_s, u"Double"_s}, .rule = u"Add one"_s};
    // The reason is keyed by the option's text, so it belongs to a press on 11.
    attempt.questions[0].whyWrong.insert(u"11"_s, u"That is one too many."_s);
    tries = {attempt};
    openLevel(1);
    press(u"level_intro_start"_s);

    press(u"quiz_option_11"_s);
    EXPECT_TRUE(run().isSettled());
    EXPECT_FALSE(find(u"quiz_rule_stage"_s)->isVisible());
    EXPECT_EQ(textOf(u"quiz_headline"_s), u"Answer: 10"_s);
    EXPECT_EQ(textOf(u"quiz_why_wrong"_s), u"That is one too many."_s);
    press(u"quiz_next"_s);

    press(u"quiz_option_11"_s);
    EXPECT_TRUE(run().isAwaitingRule());
    EXPECT_FALSE(run().isSettled());
    EXPECT_TRUE(find(u"quiz_rule_stage"_s)->isVisible());
    EXPECT_FALSE(find<QAbstractButton>(u"quiz_option_12"_s)->isEnabled());
    // The question's time keeps running in the rule stage. This is the one tick of the whole try,
    // hence the total of 100 ms below.
    run().tick();
    // Choices are numbered from 0, so this is "Double", the wrong rule. The right number alone
    // earns nothing.
    press(u"quiz_rule_1"_s);
    EXPECT_EQ(textOf(u"quiz_headline"_s), u"Right number, wrong rule"_s);
    EXPECT_EQ(run().correct(), 0);
    EXPECT_EQ(run().answerMs(), 100);
}

TEST_F(QuizLevelGameTest, RuleStageTimesOutOnTheRule)
{
    QuizAttempt attempt = sumsTry(1);
    attempt.questions[0].ruleCheck = RuleCheck{.choices = {u"Double"_s, u"Add one"_s}, .rule = u"Add one"_s};
    tries = {attempt};
    openLevel(1);
    press(u"level_intro_start"_s);
    // The number is pressed before any tick, so all fifty ticks of 100 ms fall in the rule stage
    // and use up the 5 s there. As this is the one question of the try, the button leads to the
    // results.
    press(u"quiz_option_10"_s);
    for (int i = 0; i < 50; ++i)
        run().tick();
    EXPECT_EQ(textOf(u"quiz_headline"_s), u"Time's up · rule: Add one"_s);
    EXPECT_EQ(textOf(u"quiz_next"_s), u"See results"_s);
}

TEST_F(QuizLevelGameTest, MaskHidesThePromptUntilSettled)
{
    QuizAttempt attempt = sumsTry(1);
    attempt.hideAfterMs = 1500;
    tries = {attempt};
    openLevel(1);
    press(u"level_intro_start"_s);
    EXPECT_TRUE(run().hideTimer().isSingleShot());
    EXPECT_EQ(run().hideTimer().interval(), 1500);
    // 1400 ms and then 100 ms meet the 1500 ms exactly, so the prompt is checked on both sides of
    // the moment it is hidden.
    clock->advance(1400);
    EXPECT_EQ(textOf(u"quiz_prompt"_s), u"9 + 1 = ?"_s);
    clock->advance(100);
    EXPECT_EQ(textOf(u"quiz_prompt"_s), u"• • • • •"_s);
    press(u"quiz_option_10"_s);
    EXPECT_EQ(textOf(u"quiz_prompt"_s), u"9 + 1 = ?"_s);
}

TEST_F(QuizLevelGameTest, NumberPadTakesSixDigitsWithoutLeadingZeros)
{
    QuizAttempt attempt = sumsTry(2);
    attempt.typeIn = true;
    // A one-digit answer leaves room for zeros in front: the pad shows "007" as typed, while the
    // run receives "7" and counts it as right.
    attempt.questions[0].answer = u"7"_s;
    tries = {attempt};
    openLevel(1);
    press(u"level_intro_start"_s);
    EXPECT_EQ(textOf(u"quiz_typed"_s), u"?"_s);
    EXPECT_FALSE(find<QAbstractButton>(u"quiz_key_ok"_s)->isEnabled());
    for (const QString &key : {u"0"_s, u"0"_s, u"7"_s})
        press(u"quiz_key_"_s + key);
    EXPECT_EQ(textOf(u"quiz_typed"_s), u"007"_s);
    press(u"quiz_key_ok"_s);
    EXPECT_EQ(run().chosen(), u"7"_s);
    EXPECT_EQ(textOf(u"quiz_headline"_s), u"Right!"_s);
    EXPECT_FALSE(find<QAbstractButton>(u"quiz_key_1"_s)->isEnabled());
    press(u"quiz_next"_s);

    EXPECT_EQ(textOf(u"quiz_typed"_s), u"?"_s);
    // The seventh key finds six digits in place and is ignored, so the 7 is missing. The back key
    // then takes off the 6.
    for (int i = 0; i < 7; ++i)
        press(u"quiz_key_%1"_s.arg(i + 1));
    EXPECT_EQ(textOf(u"quiz_typed"_s), u"123456"_s);
    press(u"quiz_key_back"_s);
    EXPECT_EQ(textOf(u"quiz_typed"_s), u"12345"_s);
}

TEST_F(QuizLevelGameTest, ScoresAtTheLimitsOfAccuracyAndSpeed)
{
    struct Case
    {
        double accuracy;
        int meanMs;
        int score;
        int xp;
    };
    // All right at the time limit gives 700, all right in no time gives 300 more, and none right
    // at the limit leaves 100. The three XP values fit 15 + score / 20: 35 + 15, 50 + 15 and 5 +
    // 15.
    for (const Case &c : {Case{1, 5000, 700, 50}, Case{1, 0, 1000, 65}, Case{0, 5000, 100, 20}}) {
        SCOPED_TRACE(c.score);
        const int score = QuizLevelRun::scoreOf(c.accuracy, c.meanMs, 5000);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(QuizLevelRun::xpOf(score), c.xp);
    }

    // Every question timed out: the floor, and the limit counted each time.
    QuizLevelRun quiz(std::make_unique<ScriptedQuizLevel>(7, tries), {});
    quiz.begin();
    // Fifty ticks of 100 ms use up each 5 s, so six questions make 30000 ms with a mean of 5000.
    // The ticks go straight to the run, without a page or the clock.
    for (int i = 0; i < quiz.questionCount(); ++i) {
        for (int t = 0; t < 50; ++t)
            quiz.tick();
        quiz.next();
    }
    ASSERT_TRUE(quiz.isFinished());
    const CognitiveGameResult result = quiz.result(Game::mentalMath, 2);
    EXPECT_EQ(result.score, 100);
    EXPECT_EQ(result.xpEarned, 20);
    EXPECT_EQ(result.meanReactionTimeMs, 5000);
    EXPECT_EQ(result.metrics.at("campaignLevel"), 7);
    EXPECT_EQ(result.metrics.at("answerMs"), 30000);
}

// The adaptive level is read before the try, so a change made by the campaign would show. Six
// right answers at 0 ms reach the full 1000.
TEST_F(QuizLevelGameTest, CampaignRunsRecordWithoutMovingTheAdaptiveLevel)
{
    const int adaptive = controller().levelFor(Game::mentalMath);
    openLevel(1);
    playTry(6, {0});
    EXPECT_EQ(controller().levelFor(Game::mentalMath), adaptive);
    EXPECT_EQ(textOf(u"game_result_score"_s), u"1000"_s);
}

// Both tries come from one level object that is rolled twice. A new object would start the script
// again and show the first twist.
TEST_F(QuizLevelGameTest, PlayAgainRollsANewTryWithItsTwists)
{
    tries = {sumsTry(6, {u"Hidden prompt"_s}), sumsTry(6, {u"Type the answer"_s})};
    openLevel(1);
    playTry(6, {500});
    press(u"game_result_play_again"_s);
    settle();
    EXPECT_TRUE(showsLabel(u"Twist: Type the answer"_s));
    EXPECT_FALSE(showsLabel(u"Twist: Hidden prompt"_s));
    EXPECT_EQ(run().index(), 0);
    EXPECT_EQ(run().correct(), 0);
}

} // namespace

namespace {

using RealQuizLevelTest = CampaignFixture;

// No campaign level is passed here, and both games still open at level 1. The content is rolled,
// so the test reads the answer from the run and doesn't name a number.
TEST_F(RealQuizLevelTest, BothCampaignsPlayTheirOwnLevels)
{
    registerQuizLevelGames();
    for (const auto &[game, title] : {std::pair{Game::mentalMath, u"MAT01 • MENTAL MATH"_s},
             std::pair{Game::logicPatterns, u"L01 • LOGIC PATTERNS"_s}}) {
        SCOPED_TRACE(title.toStdString());
        GameParams params;
        params.controller = &controller();
        auto *view = qobject_cast<QuizLevelGame *>(GameRegistry::create(game, params));
        ASSERT_NE(view, nullptr);
        navigator->pushRoute(RouteKind::page, view);
        settle();
        EXPECT_EQ(textOf(u"quiz_title"_s), title);
        EXPECT_EQ(view->run().level().level(), 1);
        press(u"level_intro_start"_s);
        const QuizQuestion &question = view->run().question();
        // A rolled try may ask for typing or for a choice, so both ways are handled. Typing
        // presses one key for each character of the answer.
        if (view->run().attempt().typeIn) {
            for (const QChar digit : question.answer)
                press(u"quiz_key_"_s + digit);
            press(u"quiz_key_ok"_s);
        } else {
            press(u"quiz_option_"_s + question.answer);
        }
        EXPECT_EQ(view->run().correct(), 1);
        // Leaves this page before the second pass, so that the lookups by widget name meet the
        // next game's page.
        press(u"quiz_back"_s);
        settle();
    }
}

} // namespace
