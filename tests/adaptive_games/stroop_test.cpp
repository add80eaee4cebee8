/*
 * Tests the game in which the player taps either a word or the colour of its ink, as a rule line
 * demands. Tables, points and the drawing of trials are checked directly with scripted draws;
 * whole runs are then answered or left to time out on a clock moved by hand. The last tests look
 * at the widgets themselves: the fading rule banner, the match between ink and answer dots, and
 * the room for long words. Opening a game starts its first trial at once, so scripted draws have
 * to be there before it is made.
 */
#include "adaptive_game_fixture.h"

#include "clock_timer.h"
#include "games/views/game_kit/game_fade.h"
#include "games/views/stroop/stroop_difficulty.h"
#include "games/views/stroop/stroop_game.h"
#include "games/views/stroop/stroop_run.h"
#include "screenshots.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/accent.h"

#include <cmath>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

using namespace Qt::StringLiterals;
using Feedback = StroopRun::Feedback;

namespace {

class StroopTest : public AdaptiveGameFixture
{
protected:
    // Draws from the script first, then from a fixed seed.
    StroopGame *openGame(GameParams given, std::initializer_list<double> first = {})
    {
        auto random = std::make_unique<ScriptedRandom>(first);
        random->continueWith(29);
        return open(new StroopGame(std::move(given), std::move(random)));
    }

    static QString labelOf(int index) { return stroopColors().at(index).label; }

    // Answers the current trial after `ms`, right or wrong, and lets the feedback pass.
    void answer(StroopGame *game, int ms, bool right)
    {
        // A copy, as the run goes on to another trial before this helper returns. `ms` has to stay
        // below the trial's limit, or the timeout answers first.
        const StroopTrial trial = *game->run().trial();
        int pick = trial.answer();
        // The first option that is not the answer; there are at least two, so one is found.
        if (!right)
            pick = *std::find_if(trial.options.begin(), trial.options.end(), [&](int o) { return o != pick; });
        advance(ms);
        pressOn(u"stroop_option_"_s + labelOf(pick));
        ASSERT_EQ(game->run().feedback(), right ? Feedback::correct : Feedback::wrong);
        advance(StroopRun::feedbackMs);
    }

    QList<CognitiveGameResult> runs() const
    {
        return controller().cognitiveEngine().resultsFor(CognitiveGameType::stroop);
    }
};

TEST_F(StroopTest, TheLevelSetsTrialsAndTimes)
{
    // One more trial at every fourth level: 6 + level / 4, rounded down.
    for (auto [level, trials] : {std::pair{1, 6}, {3, 6}, {4, 7}, {8, 8}, {12, 9}, {16, 10}, {20, 11}})
        EXPECT_EQ(StroopDifficulty::trialsFor(level), trials) << level;
    // Each trial has 0.97 times the limit of the one before: 3000 * 0.97 * 0.97 is 2823 when
    // rounded. At level 20 the sixth trial would come to 781, so the floor of 800 takes over.
    for (auto [level, index, ms] :
        {std::tuple{1, 0, 3000}, {1, 2, 2823}, {20, 0, 910}, {20, 4, 806}, {20, 5, 800}, {20, 10, 800}})
        EXPECT_EQ(StroopDifficulty::timeLimitMs(level, index), ms) << level << " " << index;
    // Up to 750 ms earns 300 points, then each 4 ms cost one: 1000 gives 300 - 62.5, rounded to
    // 238. From 1550 on it stays at 100.
    for (auto [mean, points] : {std::pair{749, 300}, {750, 300}, {1000, 238}, {1200, 188}, {1550, 100}, {3000, 100}})
        EXPECT_EQ(StroopDifficulty::speedPoints(mean), points) << mean;
}

TEST_F(StroopTest, ATrialOffersTheAnswerAndTheLureAndAvoidsARepeat)
{
    // Stage 0: the ink rule, the word GREEN in yellow ink, two buttons, kept in order.
    ScriptedRandom first{0.5, 2, 0.9, 0, 1};
    const StroopTrial trial = StroopDifficulty::next(first, std::nullopt, 0);
    EXPECT_EQ(trial.rule, StroopRule::color);
    EXPECT_EQ(trial.wordIndex, 2);
    EXPECT_EQ(trial.inkIndex, 3);
    EXPECT_EQ(trial.options, (QList<int>{3, 2}));
    EXPECT_EQ(trial.optionInks, trial.options);
    EXPECT_EQ(first.remaining(), 0);

    // The same word in the same ink is drawn again; stage 2 adds buttons and misleading inks.
    ScriptedRandom second{0.1, 2, 0.9, 0, 4, 0.1, 0, 5, 1, 3, 2, 1, 0, 0, 4, 4};
    const StroopTrial next = StroopDifficulty::next(second, trial, 2);
    EXPECT_EQ(next.rule, StroopRule::word);
    EXPECT_EQ(next.wordIndex, 4);
    EXPECT_EQ(next.inkIndex, 4);
    EXPECT_EQ(next.options, (QList<int>{4, 0, 5, 1}));
    EXPECT_EQ(next.optionInks, (QList<int>{5, 1, 4, 0}));
    EXPECT_EQ(second.remaining(), 0);
}

TEST_F(StroopTest, ARunOfTimeoutsScoresOnTheFallbackTime)
{
    StroopGame *game = openGame(params(1));
    StroopRun &run = game->run();
    for (int trial = 1; trial <= 6; ++trial) {
        ASSERT_EQ(run.trialNumber(), trial);
        // A reference into the run. It is read again during the feedback, which is before the run
        // moves to another trial.
        const StroopTrial &shown = *run.trial();
        EXPECT_EQ(shown.rule, StroopRule::color);
        EXPECT_EQ(shown.options.size(), trial <= 3 ? 2 : 4);
        EXPECT_TRUE(shown.options.contains(shown.inkIndex) && shown.options.contains(shown.wordIndex));
        // The run varies the table's limit by up to a tenth either way, so only a range can be
        // checked, with a millisecond of slack at the lower end.
        const double base = 3000 * std::pow(0.97, trial - 1);
        EXPECT_GE(run.limitMs(), std::lround(base * 0.9) - 1);
        EXPECT_LE(run.limitMs(), std::lround(base * 1.1));
        EXPECT_EQ(run.ticker().interval(), 20);
        EXPECT_EQ(textOf(u"stroop_rule"_s), u"Tap the INK COLOR"_s);
        EXPECT_EQ(textOf(u"stroop_word"_s), labelOf(shown.wordIndex));
        // The timeout comes on the exact millisecond, even where the limit is no multiple of the
        // 20 ms tick.
        advance(run.limitMs() - 1);
        EXPECT_EQ(run.feedback(), Feedback::none);
        advance(1);
        EXPECT_EQ(run.feedback(), Feedback::wrong);
        // A press during the feedback changes nothing.
        pressOn(u"stroop_option_"_s + labelOf(shown.options.first()));
        EXPECT_TRUE(run.answerTimesMs().isEmpty());
        advance(StroopRun::feedbackMs);
    }
    drain();
    ASSERT_EQ(runs().size(), 1);
    const CognitiveGameResult result = runs().first();
    EXPECT_EQ(result.accuracy, 0);
    // No trial was answered, so 1200 stands in for the mean. That is worth the 188 speed points in
    // the score, while accuracy adds nothing.
    EXPECT_EQ(result.meanReactionTimeMs, 1200);
    EXPECT_EQ(result.score, 188 + 0 + 4 + 5);
    EXPECT_EQ(result.xpEarned, 25);
    EXPECT_EQ(result.metrics.value("timeouts", 0), 6);
    EXPECT_EQ(result.metrics["stages"].dump(), "[0,0,0,1,1,1]");
    EXPECT_EQ(result.insight, u"The word kept winning. Look at the color of the letters, not what they spell."_s);
    EXPECT_TRUE(sheetShown());
}

TEST_F(StroopTest, AHubRunRecordsAndPlayAgainTakesTheAdaptedLevel)
{
    StroopGame *game = openGame(params());
    ASSERT_EQ(game->run().level(), 4);
    for (int trial = 1; trial <= 7; ++trial)
        answer(game, 500, true);
    drain();

    ASSERT_EQ(runs().size(), 1);
    const CognitiveGameResult result = runs().first();
    EXPECT_EQ(result.gameName, u"Stroop Interference"_s);
    EXPECT_EQ(result.meanReactionTimeMs, 500);
    // A mean of 500 ms is under 750 and earns the full 300; seven right answers out of seven earn
    // 600.
    EXPECT_EQ(result.score, 300 + 600 + 16 + 4);
    EXPECT_EQ(result.xpEarned, 61);
    EXPECT_EQ(result.insight, u"Superb impulse inhibition! You held back the urge to read the word."_s);
    // How many words agree with their ink depends on the seed, so that number is read back from
    // the result. If the key were missing, -1 would make the texts differ.
    EXPECT_EQ(result.metrics.dump(),
        R"({"correctTrials":7,"incorrectTrials":0,"timeouts":0,"meanRtMs":500,"level":4,)"
        R"("congruentTrials":)"
            + std::to_string(result.metrics.value("congruentTrials", -1))
            + R"(,"ruleSwitchTrials":0,"ruleSwitchCorrect":0,"stages":[0,0,0,0,1,1,1]})");
    ASSERT_EQ(brainLogs().size(), 1);
    EXPECT_EQ(brainLogs().first().value("calibration", ""), "full");
    // Read before playing again, so that the new run can be compared with what the controller
    // holds.
    const int adapted = controller().levelFor(CognitiveGameType::stroop);
    EXPECT_EQ(adapted, 5);
    // The last feedback stays; presses under the sheet are ignored.
    game->run().select(0, 0);
    EXPECT_EQ(game->run().correct(), 7);

    press(u"game_result_play_again"_s);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(game->run().level(), adapted);
    EXPECT_EQ(game->run().trialNumber(), 1);
    EXPECT_EQ(textOf(u"stroop_progress"_s), u"Lvl 5 • Trial 1 of 7"_s);
}

TEST_F(StroopTest, AMissedRuleSwitchDecidesTheInsightEmbedded)
{
    QList<CognitiveGameResult> handed;
    GameParams given = params(15);
    given.embedded = true;
    given.onComplete = [&](const CognitiveGameResult &result) { handed.append(result); };
    // The first trial asks for the word.
    StroopGame *game = openGame(given, {0.0});
    EXPECT_EQ(find(u"game_restart"_s), nullptr);
    EXPECT_EQ(game->run().trial()->rule, StroopRule::word);
    EXPECT_EQ(textOf(u"stroop_rule"_s), u"Tap the WORD you read"_s);
    EXPECT_EQ(game->run().trial()->options.size(), 6);
    // The single mistake falls on a trial with the word rule, and that picks the insight, although
    // the other eight answers are right.
    answer(game, 600, false);
    for (int trial = 2; trial <= 9; ++trial)
        answer(game, 600, true);
    drain();

    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().difficultyLevel, 15);
    EXPECT_DOUBLE_EQ(handed.first().accuracy, 8.0 / 9);
    EXPECT_EQ(handed.first().insight,
        u"Watch the rule above the word: when it says WORD, tap what you read, not the color."_s);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(runs().size(), 1);
}

TEST_F(StroopTest, TheRuleBannerChangesItsTintOverTheClock)
{
    // The first trial asks for the word: the banner turns from the indigo it opens with to amber.
    StroopGame *game = openGame(params(15), {0.0});
    ASSERT_EQ(game->run().trial()->rule, StroopRule::word);
    // Looks the label up and reads its palette on each call, so the colour is the one shown at
    // that moment.
    const auto tint = [&] { return find<QLabel>(u"stroop_rule"_s)->palette().color(QPalette::WindowText); };
    const QColor indigo = QColor::fromRgba(0xFF818CF8);
    const QColor amber = QColor::fromRgba(Accent::amber);
    EXPECT_EQ(game->ruleFade().ticker().interval(), GameFade::tickMs);
    EXPECT_EQ(tint(), indigo);
    // Five ticks are 80 ms, hence the 80 in the blend below.
    advance(5 * GameFade::tickMs);
    EXPECT_EQ(tint(), blendColor(indigo, amber, 80.0 / StroopGame::ruleFadeMs));
    EXPECT_TRUE(game->ruleFade().isRunning());
    // One millisecond short of the end the tint is not yet amber, and the next one completes it.
    // The fade thus ends on its full length and not on a tick.
    advance(StroopGame::ruleFadeMs - 5 * GameFade::tickMs - 1);
    EXPECT_NE(tint(), amber);
    advance(1);
    EXPECT_EQ(tint(), amber);
    EXPECT_FALSE(game->ruleFade().isRunning());
}

// In either theme each entry of the table has one colour: the word's ink is the dot of the answer
// that names it, and a label printed in another entry's colour takes that entry's dot colour.
TEST_F(StroopTest, TheInkToMatchIsTheColourOfItsAnswer)
{
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        const std::string theme = dark ? "dark" : "light";
        StroopGame *game = openGame(params(20), {0.9});
        const StroopTrial trial = *game->run().trial();
        // With six options each ink has a button of its own, so the lookups in `dots` below find
        // an entry.
        ASSERT_EQ(trial.options.size(), 6) << theme;
        QHash<int, QRgb> dots;
        QHash<int, QImage> pictures;
        for (const int option : trial.options) {
            auto *button = find(u"stroop_option_"_s + labelOf(option));
            // In this format a pixel is read with full alpha, as QColor::rgb() gives it, so the
            // two can be compared directly.
            const QImage picture = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The dot, 12 wide, stands 10 before the label, the two centred in the button.
            const double text = std::ceil(QFontMetricsF(button->font()).horizontalAdvance(labelOf(option)));
            const double left = (button->width() - (12 + 10 + text)) / 2;
            // 6 is half the dot's width, which puts the sample in its middle, away from the
            // smoothed rim.
            dots.insert(option, picture.pixel(QPointF(left + 6, button->height() / 2.0).toPoint()));
            pictures.insert(option, picture);
        }
        EXPECT_EQ(find(u"stroop_word"_s)->palette().color(QPalette::WindowText).rgb(), dots.value(trial.inkIndex))
            << theme;
        // A second loop, because an ink may belong to a button that the first one reaches later.
        for (qsizetype i = 0; i < trial.options.size(); ++i) {
            const int option = trial.options.at(i);
            const int ink = trial.optionInks.at(i);
            // A label in its own colour would prove nothing.
            if (ink == option)
                continue;
            const QImage &picture = pictures.value(option);
            bool inked = false;
            // Only the right half is searched: the button's own dot stands on the left, so a match
            // there can only come from the label. One pixel of the pure colour is enough, as
            // smoothed edges are blends.
            for (int y = 0; y < picture.height() && !inked; ++y)
                for (int x = picture.width() / 2; x < picture.width() && !inked; ++x)
                    inked = picture.pixel(x, y) == dots.value(ink);
            EXPECT_TRUE(inked) << theme << " " << labelOf(option).toStdString() << " in " << labelOf(ink).toStdString();
        }
        navigator->popToFirst();
        settle();
    }
}

// The longest colour words stay inside the word's card and inside their answer buttons, at the
// smallest window and at a phone's width, with six buttons (level 20) in two columns.
TEST_F(StroopTest, LongWordsStayInsideTheirCardAndButtons)
{
    // `beside` is the width taken up next to the text, such as a dot and the padding.
    const auto inside = [](const QWidget *box, const QFont &font, const QString &text, double beside = 0) {
        return QFontMetricsF(font).horizontalAdvance(text) + beside <= box->contentsRect().width();
    };
    for (const QSize size : {QSize(760, 560), QSize(360, 740), QSize(320, 640)}) {
        window->resize(size);
        navigator->resize(size);
        for (const int word : {5, 4}) {
            const std::string name = std::to_string(size.width()) + " " + labelOf(word).toStdString();
            // The colour rule, then the word.
            StroopGame *game = openGame(params(20), {0.9, double(word)});
            auto *label = find<QLabel>(u"stroop_word"_s);
            ASSERT_EQ(label->text(), labelOf(word)) << name;
            EXPECT_TRUE(inside(label, label->font(), label->text())) << name;
            EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << name;
            for (const int option : game->run().trial()->options) {
                auto *button = find(u"stroop_option_"_s + labelOf(option));
                ASSERT_TRUE(button->isVisible()) << name;
                // The dot and its gap, 22, stand before the label; 12 of padding at either side.
                EXPECT_TRUE(inside(button, button->font(), labelOf(option), 22 + 2 * 12)) << name;
            }
            // Leaves the game, so that the next one is laid out afresh at its own size and find()
            // does not meet the old buttons.
            navigator->popToFirst();
            settle();
        }
    }
    // Each game is made in the theme it is shown in, as the program makes it.
    window->resize(360, 740);
    navigator->resize(360, 740);
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        openGame(params(20), {0.9, 5});
        saveScreenshot(*window, u"stroop_long_word_"_s + (dark ? u"dark"_s : u"light"_s));
        navigator->popToFirst();
        settle();
    }
}

} // namespace
