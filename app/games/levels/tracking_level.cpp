/*
 * Derives the settings of a ball-tracking level and rolls the random parts of a round. of() reads
 * a campaign row and adds derived speed, size and times, while adaptive() computes similar
 * settings from a smooth curve without walls or twists. For a round, rollWalls() must run before
 * placeBalls(), which needs the walls to keep balls from starting behind them. rollTwist() looks
 * only at fixed twists of earlier campaign levels. The rolls share the caller's random source, so
 * changing the number or order of draws changes what follows. Positions and sizes are fractions of
 * a field from 0 to 1.
 */
#include "games/levels/tracking_level.h"

#include "games/levels/level_random.h"
#include "games/levels/level_table.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One campaign row, filled by position. speedStep is an index into speedSteps, not a speed, and
// must stay within 0 to 6.
struct T
{
    int level;
    int targets;
    int balls;
    int speedStep;
    int walls;
    bool numbered;
    std::optional<TrackingTwist> twist;
    bool surprise;
};

// Returns the row by position and so needs a level from 1 to 100, which of() ensures. The static
// table outlives the returned reference.
const T &trackingRow(int level)
{
    using enum TrackingTwist;
    constexpr bool yes = true;
    constexpr bool no = false;
    // level, targets, balls, speed step, walls, numbered, fixed twist, surprise
    static constexpr std::array<T, 100> rows{{
        {1, 2, 5, 0, 0, no, {}, no},
        {2, 2, 6, 1, 0, no, {}, no},
        {3, 2, 7, 1, 0, no, {}, no},
        {4, 3, 7, 0, 0, no, {}, no},
        {5, 3, 8, 1, 0, no, {}, no},
        {6, 2, 6, 1, 1, no, {}, no},
        {7, 3, 8, 1, 1, no, {}, no},
        {8, 3, 9, 2, 0, no, {}, no},
        {9, 3, 9, 2, 1, no, {}, no},
        {10, 3, 10, 2, 2, no, {}, no},
        {11, 2, 6, 1, 0, yes, {}, no},
        {12, 2, 8, 2, 0, yes, {}, no},
        {13, 3, 9, 2, 1, no, {}, no},
        {14, 3, 9, 2, 0, no, speedSurge, no},
        {15, 3, 10, 2, 1, no, {}, no},
        {16, 3, 8, 1, 0, yes, {}, no},
        {17, 3, 10, 3, 0, no, {}, no},
        {18, 3, 10, 2, 0, no, blink, no},
        {19, 3, 10, 3, 1, no, {}, yes},
        {20, 4, 11, 3, 1, no, {}, no},
        {21, 3, 9, 3, 0, no, {}, yes},
        {22, 4, 10, 2, 0, no, {}, no},
        {23, 3, 10, 3, 0, yes, {}, no},
        {24, 4, 10, 2, 0, no, decoyFlash, no},
        {25, 4, 11, 3, 0, no, {}, no},
        {26, 3, 11, 3, 2, no, {}, no},
        {27, 4, 11, 3, 0, no, {}, yes},
        {28, 3, 10, 3, 1, yes, {}, no},
        {29, 4, 12, 3, 1, no, {}, yes},
        {30, 4, 12, 4, 2, no, {}, yes},
        {31, 3, 10, 4, 0, no, {}, yes},
        {32, 4, 11, 3, 0, yes, {}, no},
        {33, 4, 12, 4, 0, no, {}, no},
        {34, 4, 12, 3, 2, no, {}, yes},
        {35, 4, 12, 4, 0, no, blink, no},
        {36, 3, 11, 4, 1, yes, {}, no},
        {37, 4, 13, 4, 0, no, {}, yes},
        {38, 4, 12, 4, 1, no, decoyFlash, no},
        {39, 4, 13, 4, 0, yes, {}, yes},
        {40, 5, 13, 4, 1, no, {}, yes},
        {41, 4, 12, 4, 2, no, {}, yes},
        {42, 5, 13, 3, 0, no, {}, no},
        {43, 4, 13, 5, 0, no, {}, no},
        {44, 4, 12, 4, 1, yes, {}, yes},
        {45, 5, 13, 4, 0, no, {}, yes},
        {46, 4, 13, 5, 2, no, {}, no},
        {47, 5, 14, 4, 0, no, speedSurge, no},
        {48, 4, 13, 4, 2, yes, {}, no},
        {49, 5, 14, 4, 1, no, {}, yes},
        {50, 5, 14, 5, 2, no, {}, yes},
        {51, 4, 13, 5, 0, no, {}, yes},
        {52, 4, 14, 4, 0, yes, {}, no},
        {53, 5, 14, 5, 0, no, {}, no},
        {54, 4, 13, 5, 2, no, {}, yes},
        {55, 4, 14, 4, 1, yes, {}, no},
        {56, 5, 15, 5, 0, no, {}, yes},
        {57, 4, 14, 5, 0, yes, {}, yes},
        {58, 5, 15, 5, 1, no, blink, no},
        {59, 5, 15, 5, 2, no, {}, yes},
        {60, 5, 15, 6, 1, no, {}, yes},
        {61, 4, 14, 5, 1, no, {}, yes},
        {62, 4, 14, 5, 0, yes, {}, yes},
        {63, 5, 15, 6, 0, no, {}, no},
        {64, 4, 15, 5, 2, yes, {}, no},
        {65, 6, 15, 4, 0, no, {}, no},
        {66, 5, 15, 6, 0, no, {}, yes},
        {67, 4, 15, 5, 1, yes, {}, yes},
        {68, 6, 15, 5, 0, no, {}, no},
        {69, 5, 16, 6, 2, no, {}, yes},
        {70, 6, 16, 6, 1, no, {}, yes},
        {71, 5, 15, 6, 0, no, {}, yes},
        {72, 6, 15, 5, 1, no, {}, no},
        {73, 4, 15, 6, 0, yes, {}, no},
        {74, 6, 16, 5, 0, no, {}, yes},
        {75, 5, 16, 6, 2, no, {}, yes},
        {76, 6, 16, 5, 0, no, decoyFlash, no},
        {77, 4, 15, 6, 1, yes, {}, yes},
        {78, 6, 16, 6, 0, no, {}, no},
        {79, 6, 16, 5, 2, no, {}, yes},
        {80, 6, 16, 6, 2, no, {}, yes},
        {81, 5, 15, 6, 0, no, {}, yes},
        {82, 4, 16, 5, 0, yes, {}, no},
        {83, 6, 16, 6, 0, no, {}, yes},
        {84, 4, 16, 6, 2, yes, {}, no},
        {85, 6, 16, 6, 1, no, {}, yes},
        {86, 4, 16, 6, 0, yes, {}, yes},
        {87, 6, 16, 6, 2, no, {}, no},
        {88, 4, 16, 6, 2, yes, {}, yes},
        {89, 6, 16, 6, 1, no, blink, no},
        {90, 6, 16, 6, 2, no, {}, yes},
        {91, 6, 16, 6, 0, no, speedSurge, no},
        {92, 4, 16, 6, 1, yes, {}, no},
        {93, 6, 16, 6, 2, no, speedSurge, no},
        {94, 4, 16, 6, 2, yes, decoyFlash, no},
        {95, 6, 16, 6, 1, no, {}, yes},
        {96, 4, 16, 6, 1, yes, blink, no},
        {97, 4, 16, 6, 2, yes, {}, yes},
        {98, 6, 16, 6, 1, no, decoyFlash, no},
        {99, 6, 16, 6, 2, no, decoyFlash, no},
        {100, 6, 16, 6, 2, no, {}, yes},
    }};
    // The lookup trusts the position of a row, so the numbering is checked while compiling.
    static_assert(numberedInOrder(rows));
    return rows[static_cast<std::size_t>(level - 1)];
}

// Field widths are the unit of length here; the seven entries match the steps 0 to 6 used in the
// table.
constexpr double speedSteps[] = {0.16, 0.2, 0.24, 0.29, 0.35, 0.42, 0.5};

// Crowded fields get smaller balls: up to 10 balls the radius is 0.055, then it shrinks evenly to
// 0.0485 at 13 and 0.042 at 16, the most a level has.
double radiusFor(int balls)
{
    return balls <= 10 ? 0.055 : 0.055 - (balls - 10) * 0.013 / 6;
}

// Level ranges end at 20, 50 and 80. The index 0 to 3 shortens the preview and lengthens the
// tracking in of().
int tierIndex(int level)
{
    return level <= 20 ? 0 : level <= 50 ? 1 : level <= 80 ? 2 : 3;
}

bool isBoss(int level)
{
    return level % 10 == 0;
}

// Makes a wall 0.12 thick around the centre line. With draws between 0 and 1 its length is 0.5 to
// 0.65 and it stays between 0.1 and 0.9 along its axis: draws of 0.5 and 0.5 give length 0.575,
// from 0.2125 to 0.7875. The length has to be known before the start, since it decides how much
// room is left to slide.
TrackingWall wallAt(double centre, bool vertical, LevelRandom &random)
{
    const double a = random.nextDouble();
    const double b = random.nextDouble();
    const double length = 0.5 + 0.15 * a;
    const double start = 0.1 + b * (0.8 - length);
    const double end = start + length;
    if (vertical) {
        return {centre - 0.06, start, centre + 0.06, end};
    }
    return {start, centre - 0.06, end, centre + 0.06};
}

} // namespace

// Fills in what the row doesn't state. Level 100 has 6 targets, range 3 and is a boss, so the
// preview is 6 * 250 + 2000 - 600 = 2900 ms, tracking is 5000 + 3000 + 1000 = 9000 ms, and the
// turn chance is 6 * 0.005 + 0.01 = 0.04.
TrackingLevel TrackingLevel::of(int level)
{
    const T &r = trackingRow(std::clamp(level, 1, 100));
    const int tier = tierIndex(r.level);
    return {
        .level = r.level,
        .maxTargets = r.targets,
        .balls = r.balls,
        .speed = speedSteps[r.speedStep],
        .ballRadius = radiusFor(r.balls),
        .previewMs = r.targets * 250 + (r.numbered ? 2600 : 2000) - tier * 200,
        .trackMs = 5000 + 1000 * tier + (isBoss(r.level) ? 1000 : 0),
        .turnChance = r.speedStep * 0.005 + 0.01,
        .walls = r.walls,
        .numbered = r.numbered,
        .twist = r.twist,
        .surprise = r.surprise,
        .isCampaign = true,
    };
}

// Maps levels 1 to 20 onto campaign levels 5 to 100 and stores that equivalent in level; higher
// input stays at 100. Level 10 becomes 50, so x is about 0.495: 4 targets, 3 + 4 + 3 = 10 balls,
// 2307 ms of preview and 6475 ms of tracking. The balls end at 16, the same maximum as in the
// campaign.
TrackingLevel TrackingLevel::adaptive(int level)
{
    const int equivalent = std::clamp(5 * level, 1, 100);
    const double x = (equivalent - 1) / 99.0;
    const int targets = equivalent <= 15 ? 2 : equivalent <= 40 ? 3 : equivalent <= 65 ? 4 : equivalent <= 85 ? 5 : 6;
    const int balls = static_cast<int>(std::lround(7 * x)) + targets + 3;
    return {
        .level = equivalent,
        .maxTargets = targets,
        .balls = balls,
        .speed = 0.34 * x + 0.16,
        .ballRadius = radiusFor(balls),
        .previewMs = static_cast<int>(std::lround(3000 - 1400 * x)),
        .trackMs = static_cast<int>(std::lround(5000 * x + 4000)),
        .turnChance = 0.03 * x + 0.01,
        .walls = 0,
        .numbered = false,
        .twist = std::nullopt,
        .surprise = false,
        .isCampaign = false,
    };
}

int TrackingLevel::firstLevel(const std::function<bool(const TrackingLevel &)> &test)
{
    return firstLevelPassing<TrackingLevel>(test);
}

// An empty optional never equals a twist, so levels without a fixed one are passed over. The table
// gives 14 for speedSurge, 18 for blink and 24 for decoyFlash.
int TrackingLevel::introducedAt(TrackingTwist twist)
{
    return firstLevel([twist](const TrackingLevel &candidate) { return candidate.twist == twist; });
}

// Compares this level with all earlier ones, rebuilt through of(), and announces only what goes
// beyond them. Adaptive levels have no such history and return nothing, like level 1.
QStringList TrackingLevel::newRules() const
{
    if (!isCampaign || level <= 1) {
        return {};
    }
    int largestTargets = 0;
    int largestWalls = 0;
    bool numberedMet = false;
    bool surpriseMet = false;
    for (int earlier = 1; earlier < level; ++earlier) {
        const TrackingLevel before = of(earlier);
        largestTargets = std::max(largestTargets, before.maxTargets);
        largestWalls = std::max(largestWalls, before.walls);
        numberedMet = numberedMet || before.numbered;
        surpriseMet = surpriseMet || before.surprise;
    }

    QStringList rules;
    if (largestTargets < maxTargets) {
        rules << u"Now track %1 balls at once."_s.arg(maxTargets);
    }
    // The first wall comes at level 6 and the second at level 10; later levels with as many walls
    // add no line.
    if (largestWalls < walls) {
        rules << (walls == 1 ? u"Walls: balls slip behind them. Keep tracking!"_s : u"Two walls to hide behind."_s);
    }
    if (numbered && !numberedMet) {
        rules << u"Numbered: remember which ball is 1, 2, 3 and tap them in that order."_s;
    }
    // The optional has to be tested before it is dereferenced, as most levels have no fixed twist.
    if (twist && introducedAt(*twist) == level) {
        switch (*twist) {
        case TrackingTwist::speedSurge:
            rules << u"Speed surge: some balls suddenly dash, then crawl."_s;
            break;
        case TrackingTwist::blink:
            rules << u"Blink: every ball vanishes for a moment. Keep tracking!"_s;
            break;
        case TrackingTwist::decoyFlash:
            rules << u"Decoy flash: a wrong ball lights up yellow. Ignore it."_s;
            break;
        }
    }
    if (surprise && !surpriseMet) {
        rules << u"Surprise twists: any round can bring one you have already met."_s;
    }
    return rules;
}

// Chance that a round brings a surprise. Without the surprise flag it is 0, which covers adaptive
// levels; a campaign boss with the flag, such as level 30, has 1. Otherwise it rises with the
// level from 0.5 to 0.65 and 0.8.
double TrackingLevel::twistChance() const
{
    if (!surprise) {
        return 0;
    }
    if (isCampaign && isBoss(level)) {
        return 1;
    }
    return level <= 50 ? 0.5 : level <= 80 ? 0.65 : 0.8;
}

// The comparison is strict, so a twist can't be a surprise on the level that introduces it. Level
// 19, the first with surprises, can draw speedSurge or blink.
std::vector<TrackingTwist> TrackingLevel::randomPool() const
{
    std::vector<TrackingTwist> pool;
    for (const TrackingTwist candidate : allTrackingTwists) {
        if (introducedAt(candidate) < level) {
            pool.push_back(candidate);
        }
    }
    return pool;
}

// A fixed twist wins and uses no random draw, and neither does an empty pool. Otherwise one draw
// is spent on the chance, even when the chance is 0, and a second picks the twist if the first
// succeeds. The pool must be checked for entries before below() is asked for an index.
std::optional<TrackingTwist> TrackingLevel::rollTwist(LevelRandom &random) const
{
    if (twist) {
        return twist;
    }
    const std::vector<TrackingTwist> pool = randomPool();
    if (pool.empty()) {
        return std::nullopt;
    }
    if (random.nextDouble() < twistChance()) {
        return pool[static_cast<std::size_t>(random.below(static_cast<int>(pool.size())))];
    }
    return std::nullopt;
}

// Draws in a set order: direction, centres, then two draws for each wall. Both walls share the
// direction, so they run parallel. Without walls it returns before touching the random source.
std::vector<TrackingWall> TrackingLevel::rollWalls(LevelRandom &random) const
{
    if (walls <= 0) {
        return {};
    }
    const bool vertical = random.coin();
    std::vector<double> centres;
    if (walls == 1) {
        centres.push_back(0.38 + 0.24 * random.nextDouble());
    } else {
        // With draws between 0 and 1 the centres lie in 0.27 to 0.35 and 0.65 to 0.73. Given the
        // half thickness of 0.06, a gap of at least 0.18 remains, wider than the largest ball at
        // 0.11.
        const double first = 0.27 + 0.08 * random.nextDouble();
        const double second = 0.65 + 0.08 * random.nextDouble();
        centres = {first, second};
    }
    std::vector<TrackingWall> rolled;
    for (const double centre : centres) {
        rolled.push_back(wallAt(centre, vertical, random));
    }
    return rolled;
}

// Tries random spots until there are exactly as many balls as the level asks for. A rejected spot
// costs two draws as well, so the number of draws varies with the walls and the crowding.
// roundWalls should be the walls rolled for this same round.
std::vector<QPointF> TrackingLevel::placeBalls(LevelRandom &random, const std::vector<TrackingWall> &roundWalls) const
{
    const double r = ballRadius;
    std::vector<QPointF> placed;
    // One count for the whole placement; past 6000 attempts everything is accepted, so it ends.
    int attempt = 0;
    while (static_cast<int>(placed.size()) < balls) {
        ++attempt;
        // Keeps the whole ball inside the field: with radius 0.055 the centre lies between 0.055
        // and 0.945.
        const double x = r + random.nextDouble() * (1 - 2 * r);
        const double y = r + random.nextDouble() * (1 - 2 * r);
        if (attempt < 6000) {
            // The wall is widened by the radius on all sides, so testing the centre alone also
            // rejects balls that would only stick out from behind it.
            const bool behindWall = std::any_of(roundWalls.begin(), roundWalls.end(), [&](const TrackingWall &wall) {
                return wall.left - r < x && x < wall.right + r && wall.top - r < y && y < wall.bottom + r;
            });
            if (behindWall) {
                continue;
            }
            // Half of the attempts ask for a visible gap, the next ones only that balls don't
            // overlap. With radius 0.055 the centres must be 0.143 apart at first and 0.11 from
            // attempt 3000 on.
            const double spacing = attempt < 3000 ? 2.6 * r : 2 * r;
            const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const QPointF &other) {
                const double dx = other.x() - x;
                const double dy = other.y() - y;
                // Comparing squares gives the same answer as comparing distances and spares the
                // square root.
                return dx * dx + dy * dy < spacing * spacing;
            });
            if (crowded) {
                continue;
            }
        }
        placed.emplace_back(x, y);
    }
    return placed;
}
