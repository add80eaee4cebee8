/*
 * Pins the four difficulty bands with their labels, colours and level ranges, then checks the
 * reverse lookup from a level to its band.
 */
#include "models/level_tier.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(LevelTier, BandsAndTheirLevels)
{
    struct Row
    {
        LevelTier tier;
        QString label;
        int first, last;
        quint32 color;
    };
    // The bands join without gaps: each starts one level after the last ends, and together they
    // cover 1 to 100.
    const std::vector<Row> rows{{LevelTier::easy, u"Easy"_s, 1, 20, 0xFF10B981},
        {LevelTier::medium, u"Medium"_s, 21, 50, 0xFF3B82F6}, {LevelTier::hard, u"Hard"_s, 51, 80, 0xFFF59E0B},
        {LevelTier::expert, u"Expert"_s, 81, 100, 0xFFEF4444}};
    ASSERT_EQ(allLevelTiers().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        EXPECT_EQ(allLevelTiers()[i], row.tier);
        EXPECT_EQ(label(row.tier), row.label);
        EXPECT_EQ(firstLevel(row.tier), row.first);
        EXPECT_EQ(lastLevel(row.tier), row.last);
        EXPECT_EQ(color(row.tier), row.color);
    }
    // Tests both sides of each border, such as 20 and 21. Levels outside the range fall into the
    // nearest band, so -5 is easy and 150 is expert.
    for (auto [level, tier] : {std::pair{-5, LevelTier::easy}, {1, LevelTier::easy}, {20, LevelTier::easy},
             {21, LevelTier::medium}, {50, LevelTier::medium}, {51, LevelTier::hard}, {80, LevelTier::hard},
             {81, LevelTier::expert}, {100, LevelTier::expert}, {150, LevelTier::expert}})
        EXPECT_EQ(levelTierOf(level), tier) << level;
}

} // namespace
