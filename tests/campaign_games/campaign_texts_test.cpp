#include "games/views/game_kit/campaign_header.h"
#include "games/views/game_kit/level_intro_card.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace Qt::StringLiterals;

// The level line and the star count are shared by every campaign game, so their edges are pinned
// here once: the tier at its borders, the boss mark, and the singular star.
TEST(CampaignTexts, LevelLineNamesTheTierAndMarksBosses)
{
    for (const auto &[level, boss, line] :
        {std::tuple{1, false, u"Level 1 · Easy"_s}, std::tuple{20, true, u"Level 20 · Easy · Boss"_s},
            std::tuple{21, false, u"Level 21 · Medium"_s}, std::tuple{100, true, u"Level 100 · Expert · Boss"_s}})
        EXPECT_EQ(campaignLevelLine(level, boss), line) << level;
}

TEST(CampaignTexts, StarCountIsSingularForOne)
{
    EXPECT_EQ(LevelIntroCard::starCount(1), u"1 star"_s);
    EXPECT_EQ(LevelIntroCard::starCount(2), u"2 stars"_s);
    EXPECT_EQ(LevelIntroCard::starCount(3), u"3 stars"_s);
}
