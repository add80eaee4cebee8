/*
 * Plays the word recall game through its widgets, from a tap on the campaign map to the result
 * page. The fixture registers a factory that builds each game with a fixed random seed and keeps a
 * pointer to it, so a test can compare the run's own state with the labels on screen. A test opens
 * a level, starts it from the intro, advances the clock until the study phase ends, then picks
 * items and presses check and next for each round. The run is read through the newest game, so a
 * level has to be opened before any helper that uses it.
 */
#include "campaign_fixture.h"

#include "../levels/support/scripted_random.h"
#include "await.h"
#include "clock_timer.h"
#include "games/levels/recall_twist.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/word_recall/recall_chip.h"
#include "games/views/word_recall/recall_pictures.h"
#include "games/views/word_recall/word_recall_game.h"
#include "games/views/word_recall/word_recall_run.h"
#include "models/level_progress.h"
#include "screens/brain/level_map_cell.h"
#include "screens/brain/level_map_screen.h"
#include "state/vorez_controller.h"

#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

class WordRecallGameTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        // The lambda captures the fixture, so it may only be called while this test object is
        // alive. The constant seed makes the drawn items repeat from run to run.
        GameRegistry::set(Game::wordRecall, [this](const GameParams &params) {
            auto *game = new WordRecallGame(params, std::make_unique<SeededLevelRandom>(5));
            games.append(game);
            return game;
        });
    }

    // Opens the campaign map and taps the level's cell; earlier levels are cleared first.
    WordRecallGame *openLevel(int level)
    {
        // For level 7 this stores one star on each of levels 1 to 6; for level 1 the loop does not
        // run.
        for (int l = 1; l < level; ++l)
            awaitOrFail(controller().saveLevelResult(Game::wordRecall, l, 1));
        auto *map = new LevelMapScreen(controller(), Game::wordRecall, QColor(0xFF0F766E), [](int chosen) {
            GameParams params;
            params.controller = &controller();
            params.campaignLevel = chosen;
            return GameRegistry::create(Game::wordRecall, params);
        });
        navigator->pushRoute(RouteKind::page, map);
        // The map has to be in place before its cell can be looked up, and the factory must have
        // appended the new game before the last entry is read below.
        settle();
        find<LevelMapCell>(u"level_cell_%1"_s.arg(level))->click();
        settle();
        return games.last();
    }
    WordRecallRun &run() const { return games.last()->run(); }

    void toPicking()
    {
        // At most 200 steps of 100 ms, so a study phase that does not end within 20 s fails the
        // assertion below instead of hanging the test.
        for (int i = 0; i < 200 && run().phase() == RecallPhase::study; ++i)
            clock->advance(100);
        // A fatal assertion in a helper only returns from the helper; the calling test carries on.
        ASSERT_EQ(run().phase(), RecallPhase::pick);
    }
    void pick(const QString &item) { press(u"recall_choice_"_s + item); }
    // Picks the targets in study order, with the first two swapped when asked.
    void playRound(bool swapFirstTwo)
    {
        toPicking();
        // A copy, so swapping entries leaves the run's own target order alone.
        QStringList order = run().data().targets;
        if (swapFirstTwo)
            order.swapItemsAt(0, 1);
        for (const QString &item : order)
            pick(item);
        press(u"recall_check"_s);
        press(u"recall_next"_s);
        settle();
    }

    // The fixture does not delete the games. Each pointer turns null when its widget is destroyed,
    // so a closed game leaves no dangling entry.
    QList<QPointer<WordRecallGame>> games;
};

TEST_F(WordRecallGameTest, LevelOneIntroAndPicking)
{
    openLevel(1);
    EXPECT_EQ(textOf(u"recall_subtitle"_s), u"Level 1 · Easy"_s);
    EXPECT_TRUE(showsLabel(u"Remember 3 words, then pick them from 6"_s));
    EXPECT_TRUE(showsLabel(u"4.3 s to study · 3 rounds"_s));
    EXPECT_TRUE(showsLabel(u"Clear: up to 2 misses · 2 stars: up to 1 miss · 3 stars: no misses"_s));
    press(u"level_intro_start"_s);
    EXPECT_EQ(textOf(u"recall_prompt"_s), u"Remember these 3"_s);
    // The 4.3 s promised by the intro is 4300 ms on a timer of its own; the 100 ms ticker is
    // separate from it.
    EXPECT_EQ(run().studyEnd().interval(), 4300);
    EXPECT_EQ(run().studyTicker().interval(), 100);
    for (const QString &target : run().data().targets)
        EXPECT_NE(find(u"recall_item_"_s + target), nullptr);
    // 4299 ms is still study and one more millisecond reaches 4300, which pins the boundary
    // exactly.
    clock->advance(4299);
    EXPECT_EQ(run().phase(), RecallPhase::study);
    clock->advance(1);
    EXPECT_EQ(run().phase(), RecallPhase::pick);

    const QStringList targets = run().data().targets;
    QStringList others = run().data().options;
    // Taking the 3 targets out of the 6 options leaves the wrong choices.
    for (const QString &target : targets)
        others.removeOne(target);
    // The check button depends on the number of picks, not on their correctness: it stays off at
    // two and turns on at three, one of which is wrong here.
    EXPECT_FALSE(find<QAbstractButton>(u"recall_check"_s)->isEnabled());
    pick(targets.at(0));
    pick(others.at(0));
    EXPECT_FALSE(find<QAbstractButton>(u"recall_check"_s)->isEnabled());
    pick(targets.at(1));
    EXPECT_TRUE(find<QAbstractButton>(u"recall_check"_s)->isEnabled());
    EXPECT_EQ(textOf(u"recall_prompt"_s), u"Pick the 3 you saw (3/3)"_s);
    pick(targets.at(2)); // a fourth is refused
    EXPECT_EQ(run().picks(), (QStringList{targets.at(0), others.at(0), targets.at(1)}));
    pick(others.at(0)); // removed: the later picks move up
    EXPECT_EQ(run().picks(), (QStringList{targets.at(0), targets.at(1)}));
    pick(targets.at(2));
    press(u"recall_check"_s);
    EXPECT_EQ(textOf(u"recall_prompt"_s), u"Perfect!"_s);
    EXPECT_EQ(textOf(u"recall_next"_s), u"Next round"_s);
}

TEST_F(WordRecallGameTest, InOrderSwapCostsHalfAMissEach)
{
    openLevel(7);
    ASSERT_TRUE(run().hasTwist(RecallTwist::inOrder));
    EXPECT_TRUE(showsLabel(u"Twist: In order"_s));
    press(u"level_intro_start"_s);
    toPicking();
    QStringList order = run().data().targets;
    order.swapItemsAt(0, 1);
    // With the first two of three swapped, only the third is in its place. The two misplaced ones
    // cost half a point each, so the round gives 3 - 2 × 0.5 = 2 points.
    for (const QString &item : order)
        pick(item);
    // Places count from 1, in the order of picking.
    EXPECT_EQ(find<RecallChip>(u"recall_choice_"_s + order.at(0))->place(), 1);
    press(u"recall_check"_s);
    EXPECT_EQ(run().points(), 2);
    EXPECT_EQ(textOf(u"recall_prompt"_s), u"3 of 3 right, 1 in the right place"_s);
    press(u"recall_next"_s);
    // Two faultless rounds leave the total at the one miss from the first round, which is worth
    // two stars. All 9 items still count as remembered, since order affects the points and not the
    // recall count.
    playRound(false);
    playRound(false);
    ASSERT_TRUE(run().isFinished());
    EXPECT_EQ(run().misses(), 1);
    EXPECT_EQ(run().stars(), 2);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"Remembered 9 of 9 · 1 miss"_s);
    EXPECT_EQ(controller().levelProgress(Game::wordRecall).starsOn(7), 2);
    press(u"game_result_play_again"_s);
    settle();
    press(u"level_intro_start"_s);
    // A replay without misses beats the stored two stars, hence the extra "New best!" in the
    // detail line.
    for (int round = 0; round < 3; ++round)
        playRound(false);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"Remembered 9 of 9 · No misses · New best!"_s);
}

TEST_F(WordRecallGameTest, OneAtATimeStudyLastsTheItemsTimesThePeriod)
{
    openLevel(9);
    ASSERT_TRUE(run().hasTwist(RecallTwist::oneByOne));
    EXPECT_TRUE(showsLabel(u"Each one shows for 1.2 s · 3 rounds"_s));
    press(u"level_intro_start"_s);
    // A repeating ticker moves from item to item here. Four items at 1200 ms make 4800 ms of
    // study: 3600 ms brings up the fourth, and it keeps its full period until 3600 + 1199 + 1.
    EXPECT_EQ(run().studyTicker().interval(), 1200);
    EXPECT_FALSE(run().studyTicker().isSingleShot());
    EXPECT_EQ(textOf(u"recall_prompt"_s), u"Remember each one · 1 of 4"_s);
    clock->advance(3600);
    EXPECT_EQ(textOf(u"recall_prompt"_s), u"Remember each one · 4 of 4"_s);
    clock->advance(1199);
    EXPECT_EQ(run().phase(), RecallPhase::study);
    clock->advance(1);
    EXPECT_EQ(run().phase(), RecallPhase::pick);
}

TEST_F(WordRecallGameTest, AWrongSumOnlyMissesTheSum)
{
    openLevel(17);
    ASSERT_TRUE(run().hasTwist(RecallTwist::interference));
    press(u"level_intro_start"_s);
    // The loop is written out because toPicking() asserts the pick phase, while with this twist
    // the sum comes between study and picking.
    for (int i = 0; i < 200 && run().phase() == RecallPhase::study; ++i)
        clock->advance(100);
    ASSERT_EQ(run().phase(), RecallPhase::sum);
    EXPECT_EQ(textOf(u"recall_prompt"_s), u"Quick! Answer this first"_s);
    const RecallSum sum = run().sum();
    // The result is dereferenced unchecked, so the sum must offer at least one option other than
    // the answer.
    const int wrong = *std::find_if(sum.options.begin(), sum.options.end(), [&sum](int o) { return o != sum.answer; });
    press(u"recall_sum_%1"_s.arg(wrong));
    EXPECT_EQ(run().rightSums(), 0);
    // A wrong answer is not counted as right, yet the run still moves on to picking.
    EXPECT_EQ(run().phase(), RecallPhase::pick);
}

TEST_F(WordRecallGameTest, ScoresPicturesAndAZeroStarTry)
{
    struct Case
    {
        double accuracy;
        int score;
        int xp;
    };
    // The scores fit 100 + 900 × accuracy. For 0.5 that is 550; 550 / 20 = 27.5 rounds away from
    // zero to 28, and 15 more gives 43.
    for (const Case &c : {Case{0, 100, 20}, Case{0.5, 550, 43}, Case{1, 1000, 65}}) {
        const int score = WordRecallRun::scoreOf(c.accuracy);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(int(std::lround(score / 20.0)) + 15, c.xp);
    }
    EXPECT_EQ(recallPictureGlyph(u"anchor"_s), 0xf1cd);
    EXPECT_EQ(recallPictureGlyph(u"unicorn"_s), 0xe887);

    openLevel(4);
    press(u"level_intro_start"_s);
    const QString first = run().data().targets.first();
    auto *item = find<QLabel>(u"recall_item_"_s + first);
    ASSERT_NE(item, nullptr);
    // On a picture level the label's text is a single glyph, so the word itself is checked through
    // the accessible name.
    EXPECT_EQ(item->text(), QString(QChar(recallPictureGlyph(first))));
    EXPECT_EQ(item->accessibleName(), first);
    for (int round = 0; round < 3; ++round) {
        toPicking();
        QStringList wrong = run().data().options;
        for (const QString &target : run().data().targets)
            wrong.removeOne(target);
        // Picks as many wrong options as there are targets, which enables the check button with
        // nothing right in any round.
        for (const QString &option : wrong.mid(0, run().data().targets.size()))
            pick(option);
        press(u"recall_check"_s);
        press(u"recall_next"_s);
    }
    EXPECT_EQ(run().stars(), 0);
    EXPECT_EQ(run().result().score, 100);
    // A try without stars still gets the base score of 100 but leaves the level without stars, and
    // its result page has no levels button.
    EXPECT_EQ(controller().levelProgress(Game::wordRecall).starsOn(4), 0);
    EXPECT_EQ(find(u"game_result_levels"_s), nullptr);
}

} // namespace
