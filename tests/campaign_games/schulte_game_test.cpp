/*
 * Plays the number grid with mouse clicks aimed at the place where the grid draws each item, and
 * checks scored times, stars, stored bests, twists and colour fades. openLevel() fills in the
 * levels before the wanted one, opens the map and taps the cell; the tests then press start and
 * work on the newest game's run and grid. Items are counted from 0 in tap order, whatever label
 * they carry and wherever they lie. Scored times add up from the clock steps a test makes, plus 2
 * s for a mistake in a campaign level.
 */
#include "campaign_fixture.h"

#include "await.h"
#include "clock_timer.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "games/views/game_kit/game_fade.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/schulte_table/schulte_game.h"
#include "games/views/schulte_table/schulte_grid.h"
#include "games/views/schulte_table/schulte_run.h"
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

class SchulteGameTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        GameRegistry::set(Game::schulteTable, [this](const GameParams &params) {
            // The fixed seed gives each game the same series of random numbers, so layouts and
            // twists repeat from one test run to the next.
            auto *game = new SchulteGame(params, std::make_unique<SeededLevelRandom>(9));
            games.append(game);
            return game;
        });
    }

    SchulteGame *openLevel(int level)
    {
        // Each earlier level gets one star so that the wanted cell can be opened, and each save is
        // awaited before the map is built. openLevel(34) makes 33 saves.
        for (int l = 1; l < level; ++l)
            awaitOrFail(controller().saveLevelResult(Game::schulteTable, l, 1));
        auto *map = new LevelMapScreen(controller(), Game::schulteTable, QColor(0xFF0891B2), [](int chosen) {
            GameParams params;
            params.controller = &controller();
            params.campaignLevel = chosen;
            return GameRegistry::create(Game::schulteTable, params);
        });
        navigator->pushRoute(RouteKind::page, map);
        settle();
        find<LevelMapCell>(u"level_cell_%1"_s.arg(level))->click();
        settle();
        return games.last();
    }
    SchulteRun &run() const { return games.last()->run(); }

    // Presses the cell of the item (index in tap order) where the grid draws it.
    void pressItem(int item)
    {
        // The rectangle is looked up at each press, so the right cell is hit even after a
        // reshuffle.
        SchulteGrid &grid = games.last()->grid();
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.itemRect(item).center().toPoint());
    }
    // The item after the next one or, at the end, the one before it: with 9 cells, next 0 gives 1
    // and next 8 gives 7. Item 7 is already found by then, and pressing a found cell counts for
    // nothing, so a test that wants a mistake must call this before the last item.
    int wrongItem() const { return run().next() + 1 < run().cellCount() ? run().next() + 1 : run().next() - 1; }
    // Taps items from the next one up to (not including) `until`, each after ms.
    void tapUpTo(int until, int ms = 100)
    {
        // The loop ends only when next() reaches `until`, so the run must be started and not yet
        // over. Nine items at the default step take 900 ms.
        while (run().next() < until) {
            clock->advance(ms);
            pressItem(run().next());
        }
    }

    QList<QPointer<SchulteGame>> games;
};

// The scored time is 2000 ms for the mistake, 250 ms of waiting and nine taps of 100 ms, 3150 ms
// in all. The sheet cuts this to 3.1 s.
TEST_F(SchulteGameTest, AWrongTapAddsTwoSecondsAtOnceAndStarsFollowTheScoredTime)
{
    openLevel(1);
    const int limit = *run().timeLimitMs();
    EXPECT_EQ(limit, SchulteLevel::of(1).timeLimitMs(run().twists()));
    EXPECT_TRUE(showsLabel(u"Clear in "_s + SchulteLevel::formatTime(limit)));
    EXPECT_EQ(textOf(u"schulte_headline"_s), u"Tap 1 → 9 in order"_s);
    EXPECT_EQ(textOf(u"schulte_twists"_s), u"Keep your gaze on the center square."_s);
    // The intro's lines carry the timer, the star and the tap.
    QList<char16_t> icons;
    for (const IconView *icon : find(u"level_intro"_s)->findChildren<IconView *>())
        icons.append(icon->icon());
    for (const QString &name : {u"timer"_s, u"stars"_s, u"touch_app"_s})
        EXPECT_TRUE(icons.contains(*materialGlyph(name))) << name.toStdString();
    press(u"level_intro_start"_s);
    EXPECT_EQ(run().ticker().interval(), 100);
    EXPECT_EQ(textOf(u"schulte_next"_s), u"NEXT: 1"_s);
    pressItem(wrongItem());
    EXPECT_EQ(run().scoredMs(), 2000);
    EXPECT_EQ(textOf(u"schulte_subtitle"_s),
        u"Level 1 · Easy • 2.0 / %1s • 1 mistake"_s.arg(QString::number(limit / 1000.0, 'f', 0)));
    // A wrong tap leaves next() where it was, so wrongItem() still names the item just pressed.
    // The run keeps the cell's position in the grid, not the item, hence positionOf().
    EXPECT_EQ(run().wrongCell(), run().positionOf(wrongItem()));
    // The mark on the wrong cell lasts 250 ms. The wait also counts towards the scored time.
    clock->advance(250);
    EXPECT_FALSE(run().wrongCell().has_value());
    tapUpTo(3);
    pressItem(0); // found: nothing
    EXPECT_EQ(run().mistakes(), 1);
    tapUpTo(9);
    ASSERT_TRUE(run().isFinished());
    // One mistake keeps the third star away, whatever the time.
    EXPECT_EQ(run().stars(), SchulteLevel::starsFor(limit, 1, 3150));
    EXPECT_LT(run().stars(), 3);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"Time 3.1 s (+2 s for mistakes) · New best!"_s);
    EXPECT_EQ(controller().levelProgress(Game::schulteTable).bestMsOn(1), 3150);

    const int firstStars = run().stars();
    press(u"game_result_play_again"_s);
    settle();
    EXPECT_EQ(textOf(u"level_intro_best"_s),
        u"Your best: 3.1 s · %1 %2"_s.arg(firstStars).arg(firstStars == 1 ? u"star"_s : u"stars"_s));
    press(u"level_intro_start"_s);
    // Nine clean taps make 900 ms, and 3150 − 900 = 2250 ms is shown as 2.2 s faster.
    tapUpTo(9);
    EXPECT_EQ(run().stars(), 3);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"Time 0.9 s · New best! 2.2 s faster"_s);
}

// A try of 975 ms reads 0.9 s in the header as on the result sheet: both cut the tenths.
TEST_F(SchulteGameTest, TheHeaderAndTheSheetShowOneTime)
{
    openLevel(1);
    press(u"level_intro_start"_s);
    tapUpTo(8);
    // Eight taps took 800 ms, so the ninth falls at 975 ms. Rounding would show 1.0 s.
    clock->advance(175);
    pressItem(8);
    ASSERT_TRUE(run().isFinished());
    ASSERT_EQ(run().scoredMs(), 975);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"Time 0.9 s · New best!"_s);
    EXPECT_EQ(textOf(u"schulte_subtitle"_s),
        u"Level 1 · Easy • 0.9 / %1s • 0 mistakes"_s.arg(QString::number(*run().timeLimitMs() / 1000.0, 'f', 0)));
}

TEST_F(SchulteGameTest, AWrongCellFadesToRedAndBackOnTheClock)
{
    openLevel(1);
    press(u"level_intro_start"_s);
    const CellLookFades &looks = games.last()->grid().cellLooks();
    const int position = run().positionOf(wrongItem());
    // A copy taken before the press, to compare with the cell when both fades are over.
    const CellLook plain = looks.shown(position);
    const QColor red = QColor::fromRgba(0xFFEF4444);
    pressItem(wrongItem());
    ASSERT_EQ(run().wrongCell(), position);
    EXPECT_EQ(looks.shown(position), plain);
    EXPECT_EQ(looks.fade(position).ticker().interval(), GameFade::tickMs);
    // Five fade ticks are taken as 80 ms, so the edge has gone 80 / cellFadeMs of the way to red.
    // The next step advances by the rest of cellFadeMs, which ends the fade exactly.
    clock->advance(5 * GameFade::tickMs);
    EXPECT_EQ(looks.shown(position).edge, blendColor(plain.edge, red, 80.0 / SchulteGrid::cellFadeMs));
    clock->advance(SchulteGrid::cellFadeMs - 5 * GameFade::tickMs);
    EXPECT_EQ(looks.shown(position).edge, red);
    EXPECT_FALSE(looks.fade(position).isRunning());
    // The flash ends at 250 ms; the cell turns back over the same time.
    clock->advance(250 - SchulteGrid::cellFadeMs);
    EXPECT_FALSE(run().wrongCell().has_value());
    EXPECT_TRUE(looks.fade(position).isRunning());
    clock->advance(SchulteGrid::cellFadeMs);
    EXPECT_EQ(looks.shown(position), plain);
}

TEST_F(SchulteGameTest, ALastTapPastTheLimitEarnsNoStarAndNoRecord)
{
    openLevel(1);
    press(u"level_intro_start"_s);
    // The first try is clean and stores 900 ms, the best that the late try must leave alone.
    tapUpTo(9);
    const qint64 best = *controller().levelProgress(Game::schulteTable).bestMsOn(1);
    press(u"game_result_play_again"_s);
    settle();
    // Read again for the new try, because the limit depends on the try's twists.
    const int limit = *run().timeLimitMs();
    press(u"level_intro_start"_s);
    tapUpTo(7);
    // A second before the limit a wrong tap pushes the scored time past it; the last two cells
    // are found before the next beat checks it.
    clock->advance(limit - 1000 - 700);
    ASSERT_FALSE(run().isFinished());
    // Item 8 is wrong here, since 7 is next, and right two presses later. The clock doesn't move
    // in between, so the run finishes and doesn't time out.
    pressItem(8);
    ASSERT_GT(run().scoredMs(), limit);
    pressItem(7);
    pressItem(8);
    ASSERT_TRUE(run().isFinished());
    EXPECT_FALSE(run().isTimedOut());
    EXPECT_EQ(run().stars(), 0);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s),
        u"Time %1 (+2 s for mistakes) · Best %2"_s.arg(
            SchulteLevel::formatTime(run().scoredMs()), SchulteLevel::formatTime(best)));
    EXPECT_EQ(controller().levelProgress(Game::schulteTable).bestMsOn(1), best);
}

TEST_F(SchulteGameTest, TimingOutShowsWhatWasFound)
{
    openLevel(1);
    press(u"level_intro_start"_s);
    tapUpTo(2);
    // 200 ms have passed already, so another full limit is sure to run past the end. The two cells
    // found still lift the score above 120, but no best time is stored.
    clock->advance(*run().timeLimitMs());
    ASSERT_TRUE(run().isTimedOut());
    EXPECT_EQ(run().stars(), 0);
    EXPECT_EQ(textOf(u"game_result_level_detail"_s), u"Found 2 of 9"_s);
    EXPECT_GT(run().result().score, 120);
    EXPECT_FALSE(controller().levelProgress(Game::schulteTable).bestMsOn(1).has_value());
}

// Level 5 has 16 cells and item 0 carries the label 16. Helpers that count in tap order work
// unchanged when the labels run down.
TEST_F(SchulteGameTest, CountDownStartsFromTheLargest)
{
    openLevel(5);
    ASSERT_TRUE(run().hasTwist(SchulteTwist::countDown));
    EXPECT_EQ(textOf(u"schulte_headline"_s), u"Tap 16 → 1 in order"_s);
    EXPECT_EQ(textOf(u"schulte_twists"_s), u"Twist: Count down"_s);
    press(u"level_intro_start"_s);
    EXPECT_EQ(textOf(u"schulte_next"_s), u"NEXT: 16"_s);
}

TEST_F(SchulteGameTest, ReshufflesAfterEverySixthCorrectTapAtLevel34)
{
    openLevel(34);
    ASSERT_TRUE(run().hasTwist(SchulteTwist::reshuffle));
    press(u"level_intro_start"_s);
    QList<int> changedAt;
    while (run().next() < 24) {
        // A copy of the layout before the tap. next() is read after it and equals the number of
        // right taps so far, so the sixth tap is recorded as 6.
        const QList<int> before = run().layout();
        pressItem(run().next());
        if (run().layout() != before)
            changedAt.append(run().next());
    }
    EXPECT_EQ(changedAt, (QList<int>{6, 12, 18, 24}));
}

TEST_F(SchulteGameTest, TiltedLabelsAreFittedAndPressedInTheirCell)
{
    openLevel(23);
    ASSERT_TRUE(run().hasTwist(SchulteTwist::rotated));
    press(u"level_intro_start"_s);
    SchulteGrid &grid = games.last()->grid();
    // Some cells may stay at angle 0, so the bounds are checked on each cell while one tilted cell
    // is enough for the twist.
    bool tilted = false;
    for (int position = 0; position < run().cellCount(); ++position) {
        const double angle = run().styles().at(position).angle;
        EXPECT_LE(std::abs(angle), 0.45);
        tilted = tilted || angle != 0;
        EXPECT_LE(grid.labelSize(position), 22.0);
    }
    EXPECT_TRUE(tilted);
    pressItem(0);
    EXPECT_EQ(run().next(), 1);
}

TEST_F(SchulteGameTest, AdaptiveSizesAndTheFeedGrid)
{
    // The pairs sit at the ends of the bands: 3 and 6 both give 4, 7 and 12 give 5, 13 and 17 give
    // 6.
    for (const auto &[level, size] : {std::pair{2, 3}, {3, 4}, {6, 4}, {7, 5}, {12, 5}, {13, 6}, {17, 6}, {18, 7}})
        EXPECT_EQ(SchulteRun::adaptiveGridSize(level), size) << level;

    std::optional<CognitiveGameResult> handed;
    GameParams params{.controller = &controller(),
        .onComplete = [&handed](const CognitiveGameResult &result) { handed = result; },
        .embedded = true};
    // The count sets the side of the grid, here 4 with 16 cells, although level 15 lies between
    // two levels that give 6. The result still reports level 15.
    params.level = 15;
    params.count = 4;
    navigator->pushRoute(RouteKind::page, GameRegistry::create(Game::schulteTable, params));
    settle();
    EXPECT_EQ(run().gridSize(), 4);
    EXPECT_TRUE(run().isStarted());
    EXPECT_EQ(find(u"schulte_back"_s), nullptr);
    // Outside the campaign a mistake is counted but costs no time, and ten minutes on the clock
    // don't end the run.
    pressItem(wrongItem());
    EXPECT_EQ(run().scoredMs(), 0);
    clock->advance(600000);
    EXPECT_FALSE(run().isFinished());
    tapUpTo(16);
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->difficultyLevel, 15);
    EXPECT_EQ(handed->metrics.at("mistakes"), 1);
    EXPECT_FALSE(handed->metrics.contains("stars"));
}

} // namespace
