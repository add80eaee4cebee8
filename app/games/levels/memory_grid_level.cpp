/*
 * Turns a level number into a GridLevel copied from a constant table of 100 rows, then derives
 * from it the preview time, the twists of a round and the new rules to announce. Which twists can
 * be drawn and which rules count as new both depend on the other rows, so editing one row can
 * change what later levels do. Rolling a round joins the fixed twists with draws from the pool,
 * and the preview time is then worked out from that round's twists.
 */
#include "games/levels/memory_grid_level.h"

#include "games/levels/level_table.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Plain constants, so that the whole table can be constexpr; of() converts the fixed twists to a
// vector.
struct GridRow
{
    int level;
    int size;
    int targets;
    GridMode mode;
    FixedTwists<GridTwist, 2> twists;
    int surpriseCount;
};

// Expects a level from 1 to 100 and does no range check itself; of() clamps before calling.
const GridRow &gridRow(int level)
{
    using enum GridMode;
    using enum GridTwist;
    // level, size, targets, mode, fixed twists (in intro-card order), surprise count
    static constexpr std::array<GridRow, 100> rows{{
        {1, 3, 3, flash, {}, 0},
        {2, 3, 4, flash, {}, 0},
        {3, 4, 4, flash, {}, 0},
        {4, 4, 5, flash, {}, 0},
        {5, 3, 3, sequence, {}, 0},
        {6, 4, 6, flash, {}, 0},
        {7, 3, 4, sequence, {}, 0},
        {8, 4, 5, flash, {decoy}, 0},
        {9, 4, 5, sequence, {}, 0},
        {10, 5, 6, flash, {}, 0},
        {11, 4, 6, flash, {decoy}, 0},
        {12, 4, 4, sequence, {}, 0},
        {13, 4, 5, flash, {rotate}, 0},
        {14, 5, 6, flash, {}, 0},
        {15, 4, 3, reverse, {}, 0},
        {16, 5, 7, flash, {}, 0},
        {17, 4, 5, sequence, {decoy}, 0},
        {18, 4, 4, flash, {twoColour}, 0},
        {19, 5, 6, flash, {}, 1},
        {20, 5, 8, flash, {}, 0},
        {21, 4, 6, flash, {rotate}, 0},
        {22, 5, 7, flash, {}, 0},
        {23, 4, 5, sequence, {}, 0},
        {24, 5, 6, flash, {twoColour}, 0},
        {25, 5, 8, flash, {}, 1},
        {26, 4, 4, reverse, {}, 0},
        {27, 5, 7, flash, {rotate}, 0},
        {28, 5, 6, sequence, {decoy}, 0},
        {29, 5, 8, flash, {decoy}, 0},
        {30, 6, 9, flash, {}, 0},
        {31, 5, 7, flash, {}, 1},
        {32, 5, 6, sequence, {}, 0},
        {33, 5, 8, flash, {twoColour}, 0},
        {34, 4, 5, reverse, {}, 0},
        {35, 6, 9, flash, {rotate}, 0},
        {36, 5, 6, sequence, {rotate}, 0},
        {37, 5, 9, flash, {}, 1},
        {38, 5, 5, reverse, {decoy}, 0},
        {39, 6, 10, flash, {}, 0},
        {40, 6, 10, flash, {}, 1},
        {41, 5, 8, flash, {}, 2},
        {42, 5, 6, sequence, {}, 1},
        {43, 6, 10, flash, {twoColour}, 0},
        {44, 5, 5, reverse, {rotate}, 0},
        {45, 6, 11, flash, {}, 0},
        {46, 5, 7, sequence, {}, 0},
        {47, 6, 10, flash, {}, 2},
        {48, 5, 6, reverse, {}, 0},
        {49, 6, 11, flash, {rotate, decoy}, 0},
        {50, 6, 12, flash, {}, 1},
        {51, 6, 10, flash, {}, 2},
        {52, 6, 7, sequence, {}, 0},
        {53, 7, 12, flash, {}, 0},
        {54, 6, 6, reverse, {}, 0},
        {55, 6, 11, flash, {twoColour, rotate}, 0},
        {56, 6, 7, sequence, {}, 1},
        {57, 7, 13, flash, {}, 0},
        {58, 6, 6, reverse, {}, 1},
        {59, 7, 12, flash, {decoy, rotate}, 0},
        {60, 7, 14, flash, {}, 1},
        {61, 6, 12, flash, {}, 2},
        {62, 6, 7, sequence, {rotate}, 0},
        {63, 7, 13, flash, {twoColour}, 0},
        {64, 6, 6, reverse, {decoy}, 0},
        {65, 7, 14, flash, {}, 0},
        {66, 6, 8, sequence, {}, 0},
        {67, 7, 13, flash, {}, 2},
        {68, 6, 7, reverse, {}, 0},
        {69, 7, 14, flash, {rotate}, 0},
        {70, 7, 15, flash, {}, 1},
        {71, 6, 8, sequence, {decoy}, 0},
        {72, 7, 14, flash, {}, 2},
        {73, 6, 7, reverse, {}, 1},
        {74, 7, 13, flash, {twoColour, decoy}, 0},
        {75, 6, 8, sequence, {}, 1},
        {76, 7, 15, flash, {}, 0},
        {77, 6, 7, reverse, {rotate}, 0},
        {78, 7, 14, flash, {}, 2},
        {79, 6, 8, sequence, {}, 2},
        {80, 7, 16, flash, {}, 1},
        {81, 7, 14, flash, {}, 2},
        {82, 6, 8, sequence, {rotate}, 0},
        {83, 7, 15, flash, {twoColour}, 0},
        {84, 6, 7, reverse, {}, 1},
        {85, 7, 16, flash, {}, 0},
        {86, 6, 8, sequence, {}, 2},
        {87, 7, 15, flash, {rotate, decoy}, 0},
        {88, 6, 7, reverse, {decoy}, 0},
        {89, 7, 16, flash, {}, 1},
        {90, 7, 17, flash, {}, 2},
        {91, 6, 8, sequence, {decoy, rotate}, 0},
        {92, 7, 16, flash, {}, 2},
        {93, 6, 7, reverse, {}, 2},
        {94, 7, 17, flash, {twoColour}, 0},
        {95, 7, 8, sequence, {}, 1},
        {96, 7, 16, flash, {rotate, decoy}, 0},
        {97, 6, 7, reverse, {rotate, decoy}, 0},
        {98, 7, 17, flash, {}, 2},
        {99, 7, 8, sequence, {}, 2},
        {100, 7, 18, flash, {}, 2},
    }};
    // Lookup is by position, so a row out of order would return another level's data. This stops
    // the build instead.
    static_assert(numberedInOrder(rows));
    return rows[static_cast<std::size_t>(level - 1)];
}

} // namespace

GridLevel GridLevel::of(int level)
{
    // Level 0 or below gives row 1, and anything above 100 gives row 100.
    const GridRow &r = gridRow(std::clamp(level, 1, 100));
    return {r.level, r.size, r.targets, r.mode, r.twists.toVector(), r.surpriseCount};
}

int GridLevel::firstLevel(const std::function<bool(const GridLevel &)> &test)
{
    return firstLevelPassing<GridLevel>(test);
}

int GridLevel::introducedAt(GridTwist twist)
{
    // Looks at fixed twists alone, not at drawn ones. In this table decoy first appears at level
    // 8, rotate at 13 and twoColour at 18.
    return firstLevel([twist](const GridLevel &candidate) { return holds(candidate.twists, twist); });
}

// Takes the round's twists and not the level's own, since a drawn twoColour must lengthen the
// preview too.
int GridLevel::previewMs(const std::vector<GridTwist> &roundTwists) const
{
    // In milliseconds: 200 per target, doubled for twoColour, plus a flat 600. Level 18 with 4
    // targets and twoColour gets 4 × 2 × 200 + 600 = 2200.
    const int base = targets * (holds(roundTwists, GridTwist::twoColour) ? 2 : 1) * 200 + 600;
    // Later levels show the pattern for a smaller share of that time. Level 100 without twoColour
    // has 18 × 200 + 600 = 4200, times 0.72, which is 3024.
    const double factor = level <= 20 ? 1.0 : level <= 50 ? 0.9 : level <= 80 ? 0.8 : 0.72;
    // Rounds to the nearest millisecond, as a plain cast would cut off a product that lands just
    // below a whole number.
    return static_cast<int>(std::lround(base * factor));
}

// Lists the twists that a surprise may draw at this level. Rows with a surprise count of 2 in
// sequence or reverse mode, such as level 79, can find at most decoy and rotate here, so a further
// ban would leave fewer twists than the row asks for.
std::vector<GridTwist> GridLevel::randomPool() const
{
    std::vector<GridTwist> pool;
    for (const GridTwist twist : allGridTwists) {
        // The level that introduces a twist shows it fixed first; only later levels draw it.
        const bool met = introducedAt(twist) < level;
        // twoColour is drawn in flash mode only; the other twists go with every mode.
        const bool suitsMode = twist != GridTwist::twoColour || mode == GridMode::flash;
        // A twist that is already fixed is left out, so a draw cannot repeat it.
        if (met && suitsMode && !holds(twists, twist)) {
            pool.push_back(twist);
        }
    }
    return pool;
}

std::vector<GridTwist> GridLevel::rollTwists(LevelRandom &random) const
{
    return rollFixedThenDrawn(twists, randomPool(), surpriseCount, random);
}

QStringList GridLevel::newRules() const
{
    // The first level has no earlier ones to compare with, so nothing counts as new.
    if (level <= 1) {
        return {};
    }
    const auto [largestSize, largestSurprise, modeMet] = earlierGridLevels(*this);

    QStringList rules;
    // Compared with the largest earlier grid, not the previous level's: level 6 returns to size 4
    // after a size 3 level and announces nothing.
    if (largestSize < size) {
        rules << u"Bigger grid: %1×%1."_s.arg(size);
    }
    // Flash is the mode of level 1, so it is never news later on.
    if (mode != GridMode::flash && !modeMet) {
        rules << rule(mode);
    }
    for (const GridTwist twist : allGridTwists) {
        // holds() comes first, so the search for the introducing level runs only for twists this
        // level has.
        if (holds(twists, twist) && introducedAt(twist) == level) {
            rules << rule(twist);
        }
    }
    // Announced when the count exceeds every earlier one: level 19 brings the first surprise and
    // level 41 the first double.
    if (surpriseCount > 0 && largestSurprise < surpriseCount) {
        rules << (surpriseCount == 1 ? u"Surprise twists: any round can bring one you have already met."_s
                                     : u"Double surprise: rounds bring %1 random twists at once."_s.arg(surpriseCount));
    }
    return rules;
}
