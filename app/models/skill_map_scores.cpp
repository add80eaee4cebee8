/*
 * Counts the games that hold a score and compares the count with the minimum for drawing.
 */
#include "models/skill_map_scores.h"

#include <algorithm>

int SkillMapScores::playedCount(const GameScores &scores)
{
    // A score of 0.0 counts as played; only an entry without a value does not.
    return int(
        std::count_if(scores.begin(), scores.end(), [](const GameScores::Entry &e) { return e.second.has_value(); }));
}

bool SkillMapScores::canDraw(const std::optional<GameScores> &scores)
{
    return scores && playedCount(*scores) >= gamesToDraw;
}
