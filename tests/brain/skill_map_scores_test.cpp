/*
 * Checks how many games in a score map count as played, and whether that is enough to draw the
 * skill map. A game counts when its entry holds a value, and drawing needs at least three of them.
 */
#include "models/skill_map_scores.h"

#include <gtest/gtest.h>

namespace {

using G = CognitiveGameType;

// Every game in enumeration order, the first `played` with a score and the rest without.
GameScores firstPlayed(int played, double score = 500)
{
    GameScores scores;
    int index = 0;
    // Unplayed games still get an entry, only without a value, so the size of the map cannot stand
    // in for the played count.
    for (G game : allCognitiveGameTypes())
        scores.set(game, index++ < played ? std::optional<double>(score) : std::nullopt);
    return scores;
}

TEST(SkillMapScores, PlayedGamesHoldAValue)
{
    struct Case
    {
        const char *what;
        std::optional<GameScores> scores;
        int played;
        bool canDraw;
    };
    // Scores of 0 and -5 count as played, because only the presence of a value matters. The last
    // case has four entries but two values, too few to draw.
    const Case cases[] = {
        {"no map", std::nullopt, 0, false},
        {"empty map", GameScores{}, 0, false},
        {"every game unplayed", firstPlayed(0), 0, false},
        {"two played", firstPlayed(2), 2, false},
        {"three played", firstPlayed(3), 3, true},
        {"a score of 0 is played", firstPlayed(3, 0.0), 3, true},
        {"all thirteen", firstPlayed(13), 13, true},
        {"only the played entries", GameScores{{G::sart, 10.0}, {G::nBack, 20.0}, {G::stroop, 1200.0}}, 3, true},
        {"played among unplayed",
            GameScores{{G::sart, std::nullopt}, {G::nBack, 20.0}, {G::stroop, std::nullopt}, {G::flanker, -5.0}}, 2,
            false},
    };
    for (const Case &c : cases) {
        // Without a map there is nothing to count, so that case checks only canDraw(), which
        // accepts a missing map.
        if (c.scores) {
            EXPECT_EQ(SkillMapScores::playedCount(*c.scores), c.played) << c.what;
        }
        EXPECT_EQ(SkillMapScores::canDraw(c.scores), c.canDraw) << c.what;
    }
}

} // namespace
