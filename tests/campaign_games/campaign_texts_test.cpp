#include "games/views/game_kit/campaign_header.h"
#include "games/views/game_kit/level_intro_card.h"

#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

// Every campaign game shows these two lines, so their edges are pinned here once: the tier at its
// borders, the boss mark, no best before the first star, and the singular star.
TEST(CampaignTexts, LevelLineNamesTheTierAndMarksBosses)
{
    for (const auto &[level, boss, line] :
        {std::tuple{1, false, u"Level 1 · Easy"_s}, std::tuple{20, true, u"Level 20 · Easy · Boss"_s},
            std::tuple{21, false, u"Level 21 · Medium"_s}, std::tuple{100, true, u"Level 100 · Expert · Boss"_s}})
        EXPECT_EQ(campaignLevelLine(level, boss), line) << level;
}

TEST(CampaignTexts, BestStarsLineWaitsForAStarAndCountsThem)
{
    for (const auto &[stars, line] : {std::pair{0, std::optional<QString>()},
             std::pair{1, std::optional(u"Your best: 1 star"_s)}, std::pair{3, std::optional(u"Your best: 3 stars"_s)}})
        EXPECT_EQ(LevelIntroCard::bestStarsLine(stars), line) << stars;
}
