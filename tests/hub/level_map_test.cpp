/*
 * Tests the map of 100 campaign levels for one game: its goal line, tier tabs, cell states, scroll
 * position and what a tap on a cell does. Tests save level results through the controller, open
 * the map on the navigator and read its widgets by object name. An open map also follows results
 * saved later, so some tests save again without reopening it. Games started from the map come from
 * the test registry, and their level numbers collect in the built list.
 */
#include "hub_fixture.h"

#include "await.h"
#include "games/views/game_kit/game_registry.h"
#include "screens/brain/level_map_cell.h"
#include "screens/brain/level_map_screen.h"
#include "screenshots.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/icon_view.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;
using Kind = LevelMapCell::Kind;

namespace {

class LevelMapTest : public HubFixture
{
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        start();
        // The map's builder asks the registry for a game, so the factories must be in place before
        // a level is tapped.
        TestGame::registerAll();
    }

    LevelMapScreen *open()
    {
        // Stands in for the caller's launch code: it notes the level before making the game, so
        // built shows which levels were started and in what order.
        auto *map = new LevelMapScreen(controller(), Game::logicPatterns, QColor(0xFF1D4ED8), [this](int level) {
            built.append(level);
            GameParams params;
            params.controller = &controller();
            params.campaignLevel = level;
            return GameRegistry::create(Game::logicPatterns, params);
        });
        navigator->pushRoute(RouteKind::page, map);
        // Layout and scrolling must have finished before a test reads positions.
        settle();
        return map;
    }
    // Saves every level from 1 up, with stars cycling by level: level 1 gets 2, level 2 gets 3,
    // level 3 gets 1. Zero saves nothing, and a second call with a higher number saves the earlier
    // levels again with the same stars.
    void clearUpTo(int level)
    {
        for (int l = 1; l <= level; ++l)
            awaitOrFail(controller().saveLevelResult(Game::logicPatterns, l, l % 3 + 1));
    }
    // The search covers the whole navigator, so a test that needs the cells of a second map pops
    // the first one beforehand.
    LevelMapCell *cell(int level) const { return find<LevelMapCell>(u"level_cell_%1"_s.arg(level)); }

    QList<int> built;
};

TEST_F(LevelMapTest, GoalLinesAroundTheBossLevels)
{
    // The goal is the next multiple of ten: from level 1 that is 10, with 10 - 1 = 9 to go, and
    // from 41 it is 50. A level that is itself a multiple of ten gets the boss sentence, and the
    // optional flag puts the goal in bold.
    EXPECT_EQ(LevelMapScreen::goalText(1), u"Next goal: boss level 10 · 9 levels to go"_s);
    EXPECT_EQ(LevelMapScreen::goalText(9), u"Next goal: boss level 10 · 1 level to go"_s);
    EXPECT_EQ(LevelMapScreen::goalText(10), u"This is a boss level: clear it to finish the block"_s);
    EXPECT_EQ(LevelMapScreen::goalText(100), u"This is a boss level: clear it to finish the block"_s);
    EXPECT_EQ(LevelMapScreen::goalText(41, true), u"Next goal: <b>boss level 50</b> · 9 levels to go"_s);
}

TEST_F(LevelMapTest, NothingClearedShowsTheFirstBlock)
{
    LevelMapScreen *map = open();
    EXPECT_EQ(textOf(u"level_map_title"_s), u"Logic Patterns"_s);
    EXPECT_EQ(textOf(u"level_map_progress"_s), u"Level 1"_s);
    EXPECT_EQ(textOf(u"level_map_stars"_s), u"0 ★"_s);
    EXPECT_EQ(textOf(u"level_map_tier"_s), u"EASY"_s);
    EXPECT_TRUE(find(u"level_map_goal"_s)->isVisibleTo(map));
    EXPECT_EQ(map->shownTier(), LevelTier::easy);
    EXPECT_EQ(cell(1)->kind(), Kind::current);
    // The two levels after the current one count as near; the third does not.
    EXPECT_TRUE(cell(2)->near() && cell(3)->near());
    EXPECT_FALSE(cell(4)->near());
    EXPECT_EQ(cell(10)->kind(), Kind::boss);
    EXPECT_NE(find(u"level_boss_10"_s), nullptr);
    EXPECT_NE(find(u"level_map_legend"_s), nullptr);
    // The tab totals add up to the 100 levels: 20 + 30 + 30 + 20.
    for (auto [tier, count] :
        {std::pair{u"easy"_s, u"0/20"_s}, {u"medium"_s, u"0/30"_s}, {u"hard"_s, u"0/30"_s}, {u"expert"_s, u"0/20"_s}})
        EXPECT_EQ(textOf(u"level_tab_"_s + tier + u"_count"_s), count);
    // Levels are grouped in tens, and the easy tier holds 20 levels, so two of the ten groups
    // show.
    int shownGroups = 0;
    for (int group = 0; group < 10; ++group)
        shownGroups += find(u"level_group_%1"_s.arg(group))->isVisibleTo(map) ? 1 : 0;
    EXPECT_EQ(shownGroups, 2);
}

TEST_F(LevelMapTest, CurrentBossLevelAndTheLastLevel)
{
    clearUpTo(9);
    LevelMapScreen *map = open();
    // Level 10 is both the boss and the current level here. The current kind wins, while the boss
    // icon stays and turns white.
    EXPECT_EQ(cell(10)->kind(), Kind::current);
    EXPECT_EQ(cell(9)->kind(), Kind::cleared);
    // 9 % 3 + 1 gives one star.
    EXPECT_EQ(cell(9)->stars(), 1);
    EXPECT_EQ(find<IconView>(u"level_boss_10"_s)->color(), QColor(Qt::white));
    // The map stays open during these saves, so the checks below also prove that it moves on to
    // the expert tier by itself.
    clearUpTo(99);
    EXPECT_EQ(textOf(u"level_map_progress"_s), u"Level 100"_s);
    EXPECT_EQ(map->shownTier(), LevelTier::expert);
    EXPECT_EQ(cell(100)->kind(), Kind::current);
}

TEST_F(LevelMapTest, AllClearedHidesTheGoalAndStillReplaysTheLastLevel)
{
    clearUpTo(100);
    LevelMapScreen *map = open();
    EXPECT_EQ(textOf(u"level_map_progress"_s), u"All 100 levels cleared!"_s);
    EXPECT_FALSE(find(u"level_map_goal"_s)->isVisibleTo(map));
    for (auto [tier, text] : {std::pair{u"easy"_s, u"Easy ✓"_s}, {u"medium"_s, u"Medium ✓"_s}, {u"hard"_s, u"Hard ✓"_s},
             {u"expert"_s, u"Expert ✓"_s}})
        EXPECT_EQ(textOf(u"level_tab_"_s + tier + u"_label"_s), text);
    EXPECT_EQ(textOf(u"level_tab_medium_count"_s), u"30/30"_s);
    // With no next level left, the button falls back to the last one.
    EXPECT_EQ(textOf(u"level_map_continue_label"_s), u"Play level 100"_s);
    press(u"level_map_continue"_s);
    EXPECT_EQ(built, QList<int>{100});
}

// The map opens at its top while the current level's cell is in view there, and otherwise
// scrolls that cell into view.
TEST_F(LevelMapTest, OpensAtTheTopUnlessTheCurrentLevelIsBelowTheView)
{
    // Each case holds the window size, the number of cleared levels and whether the map should
    // open at its top. With 17 cleared the current level is 18, far down the easy tier. With 20
    // cleared it is 21, the first of the medium tier, so the map starts at the top again.
    const QList<std::tuple<QSize, int, bool>> cases{
        {{760, 560}, 0, true},
        {{900, 900}, 0, true},
        {{360, 740}, 0, true},
        {{760, 560}, 17, false},
        {{760, 560}, 20, true},
    };
    window->resize(760, 560);
    navigator->resize(760, 560);
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        LevelMapScreen *map = open();
        saveScreenshot(*window, u"level_map_open_"_s + (dark ? u"dark"_s : u"light"_s));
        // The boss level and the levels beyond the near ones, whose numbers are the faintest.
        map->findChild<QScrollArea *>()->ensureWidgetVisible(cell(10), 0, 0);
        settle();
        saveScreenshot(*window, u"level_map_boss_"_s + (dark ? u"dark"_s : u"light"_s));
        navigator->popToFirst();
        settle();
    }
    // The cleared counts must not fall from one case to the next, because saved results carry over
    // and are not removed between cases.
    for (const auto &[size, cleared, top] : cases) {
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height()) + " cleared "
            + std::to_string(cleared);
        window->resize(size);
        // The navigator is not in a layout, so it does not follow the window's size.
        navigator->resize(size);
        clearUpTo(cleared);
        LevelMapScreen *map = open();
        auto *scroll = map->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        if (top)
            EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << name;
        else
            EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << name;
        // The current level is the one after the last cleared. Its cell is mapped to viewport
        // coordinates, and the whole cell must lie inside, not just a part of it.
        const QRect shown = QRect(cell(cleared + 1)->mapTo(scroll->viewport(), QPoint()), cell(cleared + 1)->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << name;
        navigator->popToFirst();
        settle();
    }
}

TEST_F(LevelMapTest, UnreachedLevelsOnlyExplain)
{
    clearUpTo(4);
    open();
    const qsizetype routes = navigator->routes().size();
    // With four levels cleared the current one is 5, so 7 is near but still locked. The tap pushes
    // no route, and the message names the level just before the tapped one.
    cell(7)->click();
    EXPECT_EQ(navigator->routes().size(), routes);
    EXPECT_EQ(navigator->currentSnackBarText(), u"Clear level 6 to unlock level 7."_s);
    EXPECT_TRUE(built.isEmpty());
    // A cleared level can be replayed, which pushes one route.
    cell(3)->click();
    EXPECT_EQ(built, QList<int>{3});
    EXPECT_EQ(navigator->routes().size(), routes + 1);
}

TEST_F(LevelMapTest, FollowsSavedResultsAndTheTierUntilATabIsTapped)
{
    clearUpTo(19);
    LevelMapScreen *map = open();
    EXPECT_EQ(map->shownTier(), LevelTier::easy);
    // A replay that earns more stars shows at once.
    awaitOrFail(controller().saveLevelResult(Game::logicPatterns, 5, 3));
    EXPECT_EQ(cell(5)->stars(), 3);
    // Level 20 is the last easy level, so clearing it makes 21 current and switches the map to
    // medium.
    awaitOrFail(controller().saveLevelResult(Game::logicPatterns, 20, 2));
    EXPECT_EQ(map->shownTier(), LevelTier::medium);
    EXPECT_EQ(textOf(u"level_map_progress"_s), u"Level 21"_s);
    // A tapped tab holds: the next save would otherwise keep the map on medium. The tab labels
    // still follow the results.
    press(u"level_tab_easy"_s);
    awaitOrFail(controller().saveLevelResult(Game::logicPatterns, 21, 2));
    EXPECT_EQ(map->shownTier(), LevelTier::easy);
    EXPECT_EQ(textOf(u"level_tab_easy_label"_s), u"Easy ✓"_s);
}

class LevelMapWalletTest : public LevelMapTest
{
protected:
    void SetUp() override
    {
        // Calls HubFixture's SetUp rather than LevelMapTest's, because this fixture signs in and
        // runs init itself instead of calling start. It therefore has to register the games too.
        HubFixture::SetUp();
        prepareSignedIn();
        awaitOrFail(controller().init());
        drain();
        TestGame::registerAll();
    }
};

TEST_F(LevelMapWalletTest, IsAskedForOnceAndOnlyWhenNoneIsHeld)
{
    // Init may already have brought a wallet. The expected count allows for both: no request if
    // one is held, exactly one if not.
    const bool held = controller().xpWallet().has_value();
    const int before = requestCount(u"/api/xp/wallet"_s);
    open();
    drain();
    EXPECT_EQ(requestCount(u"/api/xp/wallet"_s), before + (held ? 0 : 1));
    ASSERT_TRUE(controller().xpWallet());
    // By now a wallet is held, so a second map must not add a request.
    open();
    drain();
    EXPECT_EQ(requestCount(u"/api/xp/wallet"_s), before + (held ? 0 : 1));
}

} // namespace
