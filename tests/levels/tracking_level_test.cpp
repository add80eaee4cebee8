/*
 * Checks the rows of a 100-level table, the adaptive settings that need no table row, and the
 * random steps that set up a round. A row first rolls its walls, then places its balls clear of
 * those walls, and rolls a twist on its own. Scripts fix each draw, so these tests also pin how
 * many numbers each step takes and in what order; sweeps over seeds check the geometry in general.
 * Positions and sizes are fractions of a field that runs from 0 to 1 both ways.
 */
#include "games/levels/tracking_level.h"
#include "support/scripted_random.h"
#include "support/std_strings.h"

#include <map>

using namespace Qt::StringLiterals;
using enum TrackingTwist;

namespace {

using TrackingTwists = std::vector<TrackingTwist>;

// The draw that puts a coordinate at `at` for a ball of radius r (x = r + d × (1 − 2r)).
double drawFor(double at, double r)
{
    // Solves the placement formula for d. With r = 0.055 and a target of 0.1815 it gives 0.1265 /
    // 0.89, about 0.142. The target must lie between r and 1 − r to give a draw in range, and r
    // must be below 0.5.
    return (at - r) / (1 - 2 * r);
}

TEST(TrackingLevel, OfClampsToTheTable)
{
    EXPECT_EQ(TrackingLevel::of(0).level, 1);
    EXPECT_EQ(TrackingLevel::of(150).level, 100);
    // A number out of range still gives a campaign row, not an adaptive one.
    EXPECT_TRUE(TrackingLevel::of(150).isCampaign);
}

TEST(TrackingLevel, WorkedCampaignRows)
{
    const TrackingLevel first = TrackingLevel::of(1);
    EXPECT_EQ(first.maxTargets, 2);
    EXPECT_EQ(first.balls, 5);
    EXPECT_DOUBLE_EQ(first.speed, 0.16);
    EXPECT_DOUBLE_EQ(first.ballRadius, 0.055);
    EXPECT_EQ(first.previewMs, 2500);
    EXPECT_EQ(first.trackMs, 5000);
    EXPECT_DOUBLE_EQ(first.turnChance, 0.01);
    EXPECT_EQ(TrackingLevel::of(10).previewMs, 2750);
    EXPECT_EQ(TrackingLevel::of(10).trackMs, 6000);
    EXPECT_EQ(TrackingLevel::of(11).previewMs, 3100);
    const TrackingLevel last = TrackingLevel::of(100);
    EXPECT_EQ(last.maxTargets, 6);
    EXPECT_EQ(last.balls, 16);
    EXPECT_DOUBLE_EQ(last.speed, 0.5);
    // The radius and turn chance at the far end are compared with a small tolerance, because
    // calculated fractions may miss the decimal value by a rounding error.
    EXPECT_NEAR(last.ballRadius, 0.042, 1e-12);
    EXPECT_EQ(last.previewMs, 2900);
    EXPECT_EQ(last.trackMs, 9000);
    EXPECT_NEAR(last.turnChance, 0.04, 1e-12);
    EXPECT_EQ(last.walls, 2);
    EXPECT_TRUE(last.surprise);
    EXPECT_EQ(TrackingLevel::of(94).twist, decoyFlash);
    // The twist is optional, and most checks of it must allow for no value: level 94 fixes one and
    // level 95 does not.
    EXPECT_EQ(TrackingLevel::of(95).twist, std::nullopt);
}

TEST(TrackingLevel, TableHoldsItsInvariants)
{
    for (int level = 1; level <= 100; ++level) {
        const TrackingLevel row = TrackingLevel::of(level);
        SCOPED_TRACE(level);
        EXPECT_EQ(row.level, level);
        // At least one ball must not be a target, otherwise there would be nothing to tell the
        // targets from.
        EXPECT_LT(row.maxTargets, row.balls);
        EXPECT_TRUE(row.walls >= 0 && row.walls <= 2);
        EXPECT_TRUE(row.speed >= 0.16 && row.speed <= 0.5);
        // A row that promises surprises needs something to draw, since rollTwist returns nothing
        // for an empty pool.
        if (row.surprise) {
            EXPECT_FALSE(row.randomPool().empty());
        }
        // More than 10 balls shrink the balls, down to 0.042 at 16.
        if (row.balls > 10) {
            EXPECT_LT(row.ballRadius, 0.055);
            // The lower bound sits just under 0.042, so a rounding error in the smallest radius
            // does not fail the check.
            EXPECT_GT(row.ballRadius, 0.0419);
        } else {
            EXPECT_DOUBLE_EQ(row.ballRadius, 0.055);
        }
    }
    EXPECT_EQ(TrackingLevel::introducedAt(speedSurge), 14);
    EXPECT_EQ(TrackingLevel::introducedAt(blink), 18);
    EXPECT_EQ(TrackingLevel::introducedAt(decoyFlash), 24);
}

TEST(TrackingLevel, AdaptiveConfigurations)
{
    const TrackingLevel one = TrackingLevel::adaptive(1);
    // Adaptive steps are spread over the level scale: step 1 stands at level 5 and step 20 at
    // level 100, while step 0 is held at level 1.
    EXPECT_EQ(one.level, 5);
    EXPECT_EQ(one.maxTargets, 2);
    EXPECT_EQ(one.balls, 5);
    EXPECT_NEAR(one.speed, 0.1737, 1e-4);
    // The preview shrinks as the level rises, unlike in the campaign. The figures fit a straight
    // line from 3000 ms at level 1 to 1600 ms at level 100: level 5 is 4/99 of the way, and 3000 −
    // 1400 × 4/99 = 2943.4, so 2943.
    EXPECT_EQ(one.previewMs, 2943);
    EXPECT_EQ(one.trackMs, 4202);
    const TrackingLevel four = TrackingLevel::adaptive(4);
    EXPECT_EQ(four.maxTargets, 3);
    EXPECT_EQ(four.balls, 7);
    EXPECT_EQ(four.previewMs, 2731);
    EXPECT_EQ(four.trackMs, 4960);
    const TrackingLevel top = TrackingLevel::adaptive(20);
    EXPECT_EQ(top.level, 100);
    EXPECT_EQ(top.maxTargets, 6);
    EXPECT_EQ(top.balls, 16);
    EXPECT_DOUBLE_EQ(top.speed, 0.5);
    EXPECT_NEAR(top.ballRadius, 0.042, 1e-12);
    EXPECT_EQ(top.previewMs, 1600);
    EXPECT_EQ(top.trackMs, 9000);
    EXPECT_DOUBLE_EQ(top.turnChance, 0.04);
    EXPECT_EQ(TrackingLevel::adaptive(0).level, 1);
    EXPECT_EQ(TrackingLevel::adaptive(0).previewMs, 3000);

    // Runs one step past both ends of 1 to 20, so the clamped settings are checked for the same
    // rules.
    for (int level = 0; level <= 21; ++level) {
        const TrackingLevel adaptive = TrackingLevel::adaptive(level);
        SCOPED_TRACE(level);
        EXPECT_FALSE(adaptive.isCampaign);
        EXPECT_EQ(adaptive.walls, 0);
        EXPECT_FALSE(adaptive.numbered);
        EXPECT_EQ(adaptive.twist, std::nullopt);
        EXPECT_FALSE(adaptive.surprise);
        EXPECT_TRUE(adaptive.newRules().isEmpty());
        EXPECT_EQ(adaptive.twistChance(), 0);
        // With an empty script any draw fails the test, so a row without walls must return before
        // it asks for a random number.
        ScriptedRandom random{};
        EXPECT_TRUE(adaptive.rollWalls(random).empty());
    }
}

TEST(TrackingLevel, NewRules)
{
    const std::map<int, QStringList> cases{
        {1, {}},
        {4, {u"Now track 3 balls at once."_s}},
        {6, {u"Walls: balls slip behind them. Keep tracking!"_s}},
        {10, {u"Two walls to hide behind."_s}},
        {11, {u"Numbered: remember which ball is 1, 2, 3 and tap them in that order."_s}},
        {14, {u"Speed surge: some balls suddenly dash, then crawl."_s}},
        {18, {u"Blink: every ball vanishes for a moment. Keep tracking!"_s}},
        {19, {u"Surprise twists: any round can bring one you have already met."_s}},
        {20, {u"Now track 4 balls at once."_s}},
        {24, {u"Decoy flash: a wrong ball lights up yellow. Ignore it."_s}},
        {47, {}},
    };
    for (const auto &[level, rules] : cases) {
        EXPECT_EQ(stdStrings(TrackingLevel::of(level).newRules()), stdStrings(rules)) << "level " << level;
    }
    // Collects the levels at which each text appears, so a rule announced twice shows up as a list
    // with two entries.
    std::map<QString, std::vector<int>> seenAt;
    for (int level = 1; level <= 100; ++level) {
        for (const QString &line : TrackingLevel::of(level).newRules()) {
            seenAt[line].push_back(level);
        }
    }
    EXPECT_EQ(seenAt[u"Now track 5 balls at once."_s], std::vector<int>{40});
    EXPECT_EQ(seenAt[u"Now track 6 balls at once."_s], std::vector<int>{65});
    // Nine lines come from the cases above and two more from levels 40 and 65. Eleven distinct
    // lines in all leave no room for an unlisted rule.
    EXPECT_EQ(seenAt.size(), 11u);
    for (const auto &[line, levels] : seenAt) {
        EXPECT_EQ(levels.size(), 1u) << line.toStdString();
    }
}

TEST(TrackingLevel, TwistChancesAndPools)
{
    // The chance is 0 before surprises begin, then 0.5, 0.65 and 0.8 at the ordinary levels
    // sampled here, and 1 at levels 30, 60 and 100.
    const std::map<int, double> chances{
        {13, 0}, {19, 0.5}, {30, 1}, {31, 0.5}, {51, 0.65}, {60, 1}, {81, 0.8}, {100, 1}};
    for (const auto &[level, chance] : chances) {
        EXPECT_DOUBLE_EQ(TrackingLevel::of(level).twistChance(), chance) << "level " << level;
    }
    // A twist joins the pool one level after its introduction: speedSurge arrives at 14 and can be
    // drawn from 15, decoyFlash arrives at 24 and can be drawn from 25.
    EXPECT_EQ(TrackingLevel::of(14).randomPool(), TrackingTwists{});
    EXPECT_EQ(TrackingLevel::of(15).randomPool(), TrackingTwists{speedSurge});
    EXPECT_EQ(TrackingLevel::of(19).randomPool(), (TrackingTwists{speedSurge, blink}));
    EXPECT_EQ(TrackingLevel::of(24).randomPool(), (TrackingTwists{speedSurge, blink}));
    EXPECT_EQ(TrackingLevel::of(25).randomPool(), (TrackingTwists{speedSurge, blink, decoyFlash}));
    EXPECT_EQ(TrackingLevel::of(30).randomPool(), (TrackingTwists{speedSurge, blink, decoyFlash}));
}

TEST(TrackingLevel, RollTwistDrawsOnlyWhenItMust)
{
    ScriptedRandom none{};
    EXPECT_EQ(TrackingLevel::of(14).rollTwist(none), speedSurge); // fixed: no draw
    EXPECT_EQ(TrackingLevel::of(13).rollTwist(none), std::nullopt); // empty pool: no draw
    EXPECT_EQ(none.remaining(), 0);

    ScriptedRandom below{0.49, 1};
    // 0.49 is below the chance of 0.5, so a second draw picks the twist: index 1 of speedSurge,
    // blink.
    EXPECT_EQ(TrackingLevel::of(19).rollTwist(below), blink);
    ScriptedRandom atChance{0.5};
    // The chance itself counts as a miss, because the draw must be strictly below it. No second
    // number is taken, and the one-entry script would fail if it were.
    EXPECT_EQ(TrackingLevel::of(19).rollTwist(atChance), std::nullopt);
    EXPECT_EQ(atChance.remaining(), 0);
    // A boss level with surprises always brings one.
    ScriptedRandom boss{0.999, 2};
    // 0.999 is still below a chance of 1, and index 2 of the three-twist pool is decoyFlash.
    EXPECT_EQ(TrackingLevel::of(30).rollTwist(boss), decoyFlash);
    // Without surprises the chance is 0, yet the double is still drawn.
    ScriptedRandom plain{0.0};
    // Level 17 has speedSurge in its pool, so the empty-pool exit does not apply. Even the lowest
    // draw misses, as 0 is not below 0.
    EXPECT_EQ(TrackingLevel::of(17).rollTwist(plain), std::nullopt);
    EXPECT_EQ(plain.remaining(), 0);
}

// Compares the four edges within a tiny tolerance, since they come from sums and products of
// fractions.
void expectWall(const TrackingWall &wall, const TrackingWall &expected)
{
    EXPECT_NEAR(wall.left, expected.left, 1e-12);
    EXPECT_NEAR(wall.top, expected.top, 1e-12);
    EXPECT_NEAR(wall.right, expected.right, 1e-12);
    EXPECT_NEAR(wall.bottom, expected.bottom, 1e-12);
}

TEST(TrackingLevel, RollWallsFollowsItsDraws)
{
    ScriptedRandom none{};
    EXPECT_TRUE(TrackingLevel::of(1).rollWalls(none).empty());

    // One wall: vertical, centre 0.38 + 0.24 × 0.5, length 0.5, start 0.1 + 0.5 × 0.3.
    ScriptedRandom vertical{1, 0.5, 0.0, 0.5};
    const auto one = TrackingLevel::of(6).rollWalls(vertical);
    ASSERT_EQ(one.size(), 1u);
    // The wall is 0.12 thick, so the centre at 0.5 gives edges 0.44 and 0.56. The start is 0.1 +
    // 0.5 × (0.8 − 0.5) = 0.25, and the length of 0.5 ends it at 0.75.
    expectWall(one[0], {0.44, 0.25, 0.56, 0.75});
    ScriptedRandom horizontal{0, 0.5, 0.0, 0.5};
    // The first draw chooses the direction. The other three numbers are the same, so the result is
    // the same wall with its axes exchanged.
    expectWall(TrackingLevel::of(6).rollWalls(horizontal).at(0), {0.25, 0.44, 0.75, 0.56});

    // Two walls: both centres first (0.27 + 0.08 × 0, 0.65 + 0.08 × 0.5), then each wall's a and b.
    ScriptedRandom two{0, 0.0, 0.5, 0.2, 0.0, 0.4, 0.25};
    const auto pair = TrackingLevel::of(10).rollWalls(two);
    ASSERT_EQ(pair.size(), 2u);
    // Length is 0.5 + 0.15 × a, and b places the start in the room left between 0.1 and 0.9. With
    // a = 0.2 and b = 0 the wall runs from 0.1 to 0.63, and its centre at 0.27 gives 0.21 to 0.33.
    expectWall(pair[0], {0.1, 0.21, 0.63, 0.33});
    // Here a = 0.4 gives length 0.56 and b = 0.25 gives start 0.1 + 0.25 × 0.24 = 0.16, so the end
    // is 0.72. The centre is 0.69.
    expectWall(pair[1], {0.16, 0.63, 0.72, 0.75});
    EXPECT_EQ(two.remaining(), 0);
}

TEST(TrackingLevel, WallsOverManySeeds)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SeededLevelRandom random(seed);
        for (const int level : {6, 10, 100}) {
            const TrackingLevel row = TrackingLevel::of(level);
            const auto walls = row.rollWalls(random);
            ASSERT_EQ(static_cast<int>(walls.size()), row.walls);
            // A wall is at least 0.5 long and 0.12 thick, so its longer side tells its direction.
            // The first wall decides for both, because one draw sets the direction of the pair.
            const bool vertical = walls[0].bottom - walls[0].top > walls[0].right - walls[0].left;
            for (const TrackingWall &wall : walls) {
                const double thickness = vertical ? wall.right - wall.left : wall.bottom - wall.top;
                const double start = vertical ? wall.top : wall.left;
                const double end = vertical ? wall.bottom : wall.right;
                EXPECT_NEAR(thickness, 0.12, 1e-12);
                EXPECT_GE(start, 0.1 - 1e-12);
                EXPECT_LE(end, 0.9 + 1e-12);
                EXPECT_TRUE(end - start >= 0.5 - 1e-12 && end - start <= 0.65 + 1e-12);
            }
        }
    }
}

TEST(TrackingLevel, PlaceBallsRejectsCrowdedAndHiddenStarts)
{
    const TrackingLevel six = TrackingLevel::of(6); // 6 balls, one wall
    const double r = six.ballRadius;
    const std::vector<TrackingWall> walls{{0.44, 0.25, 0.56, 0.75}};
    // Each attempt takes two draws, x then y, whether it is accepted or not. Eight attempts with
    // two rejections fill the six places. The first lands at 0.5, 0.5, in the middle of the wall.
    ScriptedRandom random{0.5, 0.5, // behind the wall: rejected
        0.0, 0.0, // accepted at (r, r)
        0.0, 0.0, // on the first ball: rejected
        0.99, 0.0, 0.0, 0.99, 0.99, 0.99, 0.2, 0.5, 0.8, 0.5};
    const std::vector<QPointF> placed = six.placeBalls(random, walls);
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_EQ(placed[0], QPointF(r, r));
    EXPECT_NEAR(placed[1].x(), r + 0.99 * (1 - 2 * r), 1e-12);
    // Rejected attempts leave no gap in the result, so the pair 0.2, 0.5 is the fifth ball
    // although it was the seventh attempt.
    EXPECT_NEAR(placed[4].x(), r + 0.2 * (1 - 2 * r), 1e-12);
    EXPECT_EQ(random.remaining(), 0);
}

TEST(TrackingLevel, PlaceBallsLoosensSpacingAtAttempt3000AndGivesUpTestingAt6000)
{
    const TrackingLevel first = TrackingLevel::of(1); // 5 balls
    const double r = first.ballRadius;
    // A second start 2.3 radii from the first is too close until the 3000th attempt.
    std::vector<double> script{0.0, 0.0};
    // Attempts are counted over the whole placement, not per ball. The first ball took attempt 1,
    // so this loop fills attempts 2 to 3000, and only the last of them is accepted.
    for (int attempt = 2; attempt <= 3000; ++attempt) {
        script.insert(script.end(), {drawFor(r + 2.3 * r, r), 0.0});
    }
    // Three starts far from the others and from each other, accepted at once as attempts 3001 to
    // 3003.
    script.insert(script.end(), {0.5, 0.5, 0.9, 0.9, 0.1, 0.9});
    ScriptedRandom loosened(script);
    const auto spaced = first.placeBalls(loosened, {});
    ASSERT_EQ(spaced.size(), 5u);
    EXPECT_NEAR(spaced[1].x(), r + 2.3 * r, 1e-12);
    EXPECT_EQ(loosened.remaining(), 0);

    // The same start over and over: only the first is accepted before attempt 6000, then all.
    ScriptedRandom stuck(std::vector<double>(2 * 6003, 0.0));
    // Attempt 1 is accepted and 2 to 5999 are rejected. From 6000 on nothing is tested, so
    // attempts 6000 to 6003 place the other four balls on the same spot, which uses exactly 2 ×
    // 6003 draws.
    const auto forced = first.placeBalls(stuck, {});
    ASSERT_EQ(forced.size(), 5u);
    for (const QPointF &position : forced) {
        EXPECT_EQ(position, QPointF(r, r));
    }
    EXPECT_EQ(stuck.remaining(), 0);
}

TEST(TrackingLevel, PlacementsOverManySeedsKeepClearOfWallsAndEachOther)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SeededLevelRandom random(seed);
        for (int level = 1; level <= 100; ++level) {
            const TrackingLevel row = TrackingLevel::of(level);
            const double r = row.ballRadius;
            // Walls come first because placement must know them, and both steps share one
            // generator, so swapping them would change each layout.
            const auto walls = row.rollWalls(random);
            const auto placed = row.placeBalls(random, walls);
            ASSERT_EQ(static_cast<int>(placed.size()), row.balls) << level;
            for (std::size_t i = 0; i < placed.size(); ++i) {
                const QPointF p = placed[i];
                // A draw lies in 0 to 1 with 1 left out, so the centre reaches r but not 1 − r,
                // and the whole ball stays inside the field.
                EXPECT_TRUE(p.x() >= r && p.x() < 1 - r && p.y() >= r && p.y() < 1 - r) << level;
                for (const TrackingWall &wall : walls) {
                    // The wall is widened by r on each side, so testing the centre alone covers
                    // the whole ball. A centre exactly on the widened edge counts as outside.
                    const bool inside = wall.left - r < p.x() && p.x() < wall.right + r && wall.top - r < p.y()
                        && p.y() < wall.bottom + r;
                    EXPECT_FALSE(inside) << level;
                }
                for (std::size_t j = 0; j < i; ++j) {
                    const double dx = p.x() - placed[j].x();
                    const double dy = p.y() - placed[j].y();
                    // Centres at least two radii apart mean that the balls do not overlap. Both
                    // sides are squared, which saves the root, and j < i visits each pair once.
                    EXPECT_GE(dx * dx + dy * dy, 4 * r * r) << level;
                }
            }
        }
    }
}

TEST(TrackingLevel, TwistNames)
{
    EXPECT_EQ(memberName(speedSurge), u"speedSurge"_s);
    EXPECT_EQ(memberName(blink), u"blink"_s);
    EXPECT_EQ(memberName(decoyFlash), u"decoyFlash"_s);
}

} // namespace
