#pragma once

#include "games/levels/grid_mode.h"
#include "games/levels/grid_twist.h"

#include <functional>
#include <QStringList>
#include <vector>

class LevelRandom;

// One level of the memory-grid campaign: its row of the constant table, copied unchanged, and
// the rules the game and the intro card derive from it. Built only by of().
class GridLevel
{
public:
    // Clamps the level to 1..100.
    static GridLevel of(int level);
    // The first level whose fixed twists hold the twist, or 101.
    static int introducedAt(GridTwist twist);

    // How long a flash pattern stays visible for a round with these twists.
    int previewMs(const std::vector<GridTwist> &roundTwists) const;
    std::vector<GridTwist> randomPool() const;
    // The twists of one round: the fixed ones in row order, then surpriseCount drawn ones.
    std::vector<GridTwist> rollTwists(LevelRandom &random) const;
    // The lines of rules this level brings for the first time (intro card).
    QStringList newRules() const;

    int level;
    int size;
    int targets;
    GridMode mode;
    std::vector<GridTwist> twists;
    int surpriseCount;

private:
    static int firstLevel(const std::function<bool(const GridLevel &)> &test);
};
