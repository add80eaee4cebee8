/*
 * Pins the grid level table and what is worked out from a row: limits, rule lines, preview times
 * and the twists a round gets. GridLevel::of supplies the row, and the tests then read its fields
 * or call its methods. Sweeps over levels 1 to 100 check general rules, while lists of chosen
 * levels pin exact values. The random part is tested twice, with scripted draws for the exact
 * shuffle and with seeded draws for rules that hold whatever comes up.
 */
#include "games/levels/level_table.h"
#include "games/levels/memory_grid_level.h"
#include "support/scripted_random.h"
#include "support/std_strings.h"

#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;
using enum GridTwist;

namespace {

using GridTwists = std::vector<GridTwist>;

// Drops order and repeats, so a size comparison reveals a twist rolled twice and two rounds with
// the same pair count as one.
std::set<GridTwist> asSet(const GridTwists &twists)
{
    return {twists.begin(), twists.end()};
}

TEST(GridLevel, OfClampsToTheTable)
{
    EXPECT_EQ(GridLevel::of(0).level, 1);
    EXPECT_EQ(GridLevel::of(-7).level, 1);
    EXPECT_EQ(GridLevel::of(150).level, 100);
    const GridLevel top = GridLevel::of(150);
    EXPECT_EQ(top.size, 7);
    EXPECT_EQ(top.targets, 18);
    EXPECT_EQ(top.surpriseCount, 2);
}

TEST(GridLevel, TableHoldsItsInvariants)
{
    // The level number is left out of the tuple, so rows that play alike collapse into one entry.
    // The 100 rows must leave 90, so changing a single row can alter that count.
    std::set<std::tuple<int, int, GridMode, GridTwists, int>> distinct;
    for (int level = 1; level <= 100; ++level) {
        const GridLevel row = GridLevel::of(level);
        SCOPED_TRACE(level);
        EXPECT_EQ(row.level, level);
        EXPECT_TRUE(row.size >= 3 && row.size <= 7);
        EXPECT_TRUE(row.targets >= 3 && row.targets <= 18);
        const bool twoColour = holds(row.twists, GridTwist::twoColour);
        if (twoColour) {
            EXPECT_EQ(row.mode, GridMode::flash);
        }
        // Worst case of a round: both colours lit (a random twoColour only reaches flash rows)
        // plus three decoys.
        const bool mayDrawTwoColour
            = twoColour || (row.surpriseCount > 0 && holds(row.randomPool(), GridTwist::twoColour));
        // Every lit tile and decoy needs a tile of its own. Level 100 has 18 targets on a 7×7 grid
        // and may draw twoColour, so it needs 18 × 2 + 3 = 39 of 49 tiles.
        EXPECT_LE(row.targets * (mayDrawTwoColour ? 2 : 1) + 3, row.size * row.size);
        // Surprises are drawn without repeats, so the pool must hold at least as many twists as
        // the row asks for.
        EXPECT_GE(row.randomPool().size(), static_cast<std::size_t>(row.surpriseCount));
        distinct.insert({row.size, row.targets, row.mode, row.twists, row.surpriseCount});
    }
    EXPECT_EQ(distinct.size(), 90u);
    // Twists compare as ordered lists. Levels 49 and 59 fix the same two in opposite order, and
    // sorting them in the table would break these checks.
    EXPECT_EQ(GridLevel::of(49).twists, (GridTwists{rotate, decoy}));
    EXPECT_EQ(GridLevel::of(59).twists, (GridTwists{decoy, rotate}));
}

TEST(GridLevel, FirstLevelsOfEachKind)
{
    EXPECT_EQ(GridLevel::introducedAt(decoy), 8);
    EXPECT_EQ(GridLevel::introducedAt(rotate), 13);
    EXPECT_EQ(GridLevel::introducedAt(twoColour), 18);
    const auto firstMode = [](GridMode mode) {
        return firstLevelPassing<GridLevel>([mode](const GridLevel &row) { return row.mode == mode; });
    };
    EXPECT_EQ(firstMode(GridMode::sequence), 5);
    EXPECT_EQ(firstMode(GridMode::reverse), 15);
    EXPECT_EQ(firstLevelPassing<GridLevel>([](const GridLevel &row) { return row.surpriseCount == 2; }), 41);
    // A test no row passes gives 101, past every level, so such a twist never enters a pool.
    EXPECT_EQ(firstLevelPassing<GridLevel>([](const GridLevel &row) { return row.size > 7; }), 101);
}

TEST(GridLevel, NewRulesOfTheWorkedLevels)
{
    const QString single = u"Surprise twists: any round can bring one you have already met."_s;
    // An empty list pins a level that introduces nothing. Level 49 fixes rotate and decoy, but
    // those were met at 13 and 8, so no line is shown again.
    const std::map<int, QStringList> cases{
        {1, {}},
        {3, {u"Bigger grid: 4×4."_s}},
        {5, {rule(GridMode::sequence)}},
        {8, {u"Decoy flash: other tiles flash orange after the pattern. Ignore them."_s}},
        {10, {u"Bigger grid: 5×5."_s}},
        {11, {}},
        {13, {u"Turning grid: the grid turns a quarter after the pattern. Follow your tiles."_s}},
        {15, {u"Backwards: the tiles light up one at a time. Tap them from last to first."_s}},
        {18, {u"Two colours: tiles light up in two colours. Remember both; you are told which to tap."_s}},
        {19, {single}},
        {30, {u"Bigger grid: 6×6."_s}},
        {41, {u"Double surprise: rounds bring 2 random twists at once."_s}},
        {49, {}},
        {53, {u"Bigger grid: 7×7."_s}},
        {100, {}},
    };
    for (const auto &[level, rules] : cases) {
        EXPECT_EQ(stdStrings(GridLevel::of(level).newRules()), stdStrings(rules)) << "level " << level;
    }
    EXPECT_EQ(rule(GridMode::sequence), u"In order: the tiles light up one at a time. Tap them in the same order."_s);
}

TEST(GridLevel, EveryRuleLineAppearsOnceAtItsFirstLevel)
{
    // Levels are collected in rising order for each line. A line shown twice would have two
    // numbers in its list, and an unexpected line would add a key, so comparing the whole map
    // catches both.
    std::map<QString, std::vector<int>> seenAt;
    for (int level = 1; level <= 100; ++level) {
        for (const QString &line : GridLevel::of(level).newRules()) {
            seenAt[line].push_back(level);
        }
    }
    const std::map<QString, std::vector<int>> expected{
        {u"Bigger grid: 4×4."_s, {3}},
        {u"Bigger grid: 5×5."_s, {10}},
        {u"Bigger grid: 6×6."_s, {30}},
        {u"Bigger grid: 7×7."_s, {53}},
        {rule(GridMode::sequence), {5}},
        {rule(GridMode::reverse), {15}},
        {rule(decoy), {8}},
        {rule(rotate), {13}},
        {rule(twoColour), {18}},
        {u"Surprise twists: any round can bring one you have already met."_s, {19}},
        {u"Double surprise: rounds bring 2 random twists at once."_s, {41}},
    };
    EXPECT_EQ(seenAt, expected);
}

TEST(GridLevel, PreviewTimes)
{
    const std::vector<std::tuple<int, GridTwists, int>> cases{
        {1, {}, 1200},
        {18, {twoColour}, 2200},
        {21, {}, 1620},
        {24, {twoColour}, 2700},
        {55, {twoColour, rotate}, 4000},
        {81, {}, 2448},
        {100, {}, 3024},
        // A drawn twoColour lengthens that round only; the row's own twists give the intro time.
        {19, {twoColour}, 3000},
        {19, {decoy}, 1800},
    };
    for (const auto &[level, twists, ms] : cases) {
        // The twists are passed in because a round can hold drawn ones that the row does not list.
        EXPECT_EQ(GridLevel::of(level).previewMs(twists), ms) << "level " << level;
    }
}

TEST(GridLevel, RandomPools)
{
    // A pool holds twists introduced on earlier levels and not fixed on this row. Level 18
    // introduces twoColour, so it joins the pool only from 19; level 49 already fixes decoy and
    // rotate, which leaves twoColour.
    EXPECT_EQ(GridLevel::of(19).randomPool(), (GridTwists{decoy, rotate, twoColour}));
    EXPECT_EQ(GridLevel::of(18).randomPool(), (GridTwists{decoy, rotate}));
    EXPECT_EQ(GridLevel::of(13).randomPool(), (GridTwists{decoy}));
    EXPECT_EQ(GridLevel::of(8).randomPool(), GridTwists{});
    EXPECT_EQ(GridLevel::of(49).randomPool(), (GridTwists{twoColour}));
    for (int level = 1; level <= 100; ++level) {
        const GridLevel row = GridLevel::of(level);
        for (const GridTwist twist : row.randomPool()) {
            EXPECT_LT(GridLevel::introducedAt(twist), level);
            EXPECT_FALSE(holds(row.twists, twist)) << level;
            if (twist == twoColour) {
                EXPECT_EQ(row.mode, GridMode::flash) << level;
            }
        }
    }
}

TEST(GridLevel, RollTwistsShufflesThePoolFromTheLastElementDown)
{
    // Level 100: no fixed twists, two drawn from decoy, rotate, twoColour.
    ScriptedRandom swapFirst{0, 0};
    // The pool starts as decoy, rotate, twoColour. The first 0 swaps the last element with the
    // first, giving twoColour, rotate, decoy; the second 0 swaps the middle with the first, giving
    // rotate, twoColour, decoy. The first two are taken.
    EXPECT_EQ(GridLevel::of(100).rollTwists(swapFirst), (GridTwists{rotate, twoColour}));
    ScriptedRandom keep{2, 1};
    // Drawing each position's own index, 2 and then 1, swaps nothing, so the pool keeps its order.
    EXPECT_EQ(GridLevel::of(100).rollTwists(keep), (GridTwists{decoy, rotate}));
    // Level 19 draws one; the pool is shuffled whole before the first is taken.
    ScriptedRandom middleFirst{2, 0};
    EXPECT_EQ(GridLevel::of(19).rollTwists(middleFirst), (GridTwists{rotate}));
    // Fixed twists come first, in row order; a one-element pool needs no draw.
    ScriptedRandom none{};
    // Level 49 has twoColour in its pool, yet the result is just the two fixed twists, so this row
    // draws no surprise.
    EXPECT_EQ(GridLevel::of(49).rollTwists(none), (GridTwists{rotate, decoy}));
    EXPECT_EQ(none.remaining(), 0);
}

TEST(GridLevel, RolledTwistsOverManySeeds)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // One source runs through all 100 levels, so what a level draws depends on the levels
        // rolled before it with that seed.
        SeededLevelRandom random(seed);
        for (int level = 1; level <= 100; ++level) {
            const GridLevel row = GridLevel::of(level);
            const GridTwists pool = row.randomPool();
            const GridTwists rolled = row.rollTwists(random);
            // This has to stop the test on failure, because the lines below step an iterator past
            // the fixed twists and would run off a shorter list.
            ASSERT_EQ(rolled.size(), row.twists.size() + static_cast<std::size_t>(row.surpriseCount)) << level;
            EXPECT_EQ(GridTwists(rolled.begin(), rolled.begin() + static_cast<long>(row.twists.size())), row.twists);
            EXPECT_EQ(asSet(rolled).size(), rolled.size()) << level;
            // The drawn twists start right after the fixed ones.
            for (auto it = rolled.begin() + static_cast<long>(row.twists.size()); it != rolled.end(); ++it) {
                EXPECT_TRUE(holds(pool, *it)) << level;
            }
            if (row.mode != GridMode::flash) {
                EXPECT_FALSE(holds(rolled, twoColour)) << level;
            }
        }
    }
    // Level 100 brings two of its three random twists each round, and in time every pair.
    std::set<std::set<GridTwist>> pairs;
    SeededLevelRandom random(7);
    for (int round = 0; round < 200; ++round) {
        pairs.insert(asSet(GridLevel::of(100).rollTwists(random)));
    }
    // Three twists taken two at a time make three pairs, whichever of the two was drawn first.
    EXPECT_EQ(pairs.size(), 3u);
}

TEST(GridLevel, TwistTexts)
{
    EXPECT_EQ(label(decoy), u"Decoy flash"_s);
    EXPECT_EQ(label(rotate), u"Turning grid"_s);
    EXPECT_EQ(label(twoColour), u"Two colours"_s);
    EXPECT_EQ(label(GridMode::flash), QString());
    EXPECT_EQ(label(GridMode::sequence), u"In order"_s);
    EXPECT_EQ(label(GridMode::reverse), u"Backwards"_s);
    EXPECT_EQ(memberName(GridMode::reverse), u"reverse"_s);
    EXPECT_EQ(memberName(twoColour), u"twoColour"_s);
}

} // namespace
