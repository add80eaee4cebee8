/*
 * Holds the label, level range and colour of each difficulty band in one table, which the small
 * accessors read by tier. Finding the tier of a level walks the same table.
 */
#include "models/level_tier.h"

#include <QStringView>

namespace {

struct TierRow
{
    QStringView label;
    int firstLevel;
    int lastLevel;
    quint32 color;
};

// Indexed by the enum's value, so the rows must stay in the order of LevelTier.
constexpr std::array<TierRow, 4> rows{{
    {u"Easy", 1, 20, 0xFF10B981},
    {u"Medium", 21, 50, 0xFF3B82F6},
    {u"Hard", 51, 80, 0xFFF59E0B},
    {u"Expert", 81, 100, 0xFFEF4444},
}};

const TierRow &rowOf(LevelTier tier)
{
    return rows[std::size_t(tier)];
}

} // namespace

const std::array<LevelTier, 4> &allLevelTiers()
{
    static constexpr std::array<LevelTier, 4> tiers{
        LevelTier::easy, LevelTier::medium, LevelTier::hard, LevelTier::expert};
    return tiers;
}

QString label(LevelTier tier)
{
    return rowOf(tier).label.toString();
}

int firstLevel(LevelTier tier)
{
    return rowOf(tier).firstLevel;
}

int lastLevel(LevelTier tier)
{
    return rowOf(tier).lastLevel;
}

quint32 color(LevelTier tier)
{
    return rowOf(tier).color;
}

LevelTier levelTierOf(int level)
{
    // Relies on ascending bands: level 50 passes over easy, which ends at 20, and stops at medium.
    // Anything below 1 also lands in easy.
    for (LevelTier tier : allLevelTiers()) {
        if (lastLevel(tier) >= level)
            return tier;
    }
    return LevelTier::expert;
}
