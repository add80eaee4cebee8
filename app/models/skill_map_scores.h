#pragma once

#include "models/cognitive_game_type.h"
#include "models/insertion_ordered_map.h"

#include <optional>

// Per-game scores as the engine gives them: a game is played when its entry holds a value.
using GameScores = InsertionOrderedMap<CognitiveGameType, std::optional<double>>;

// What the skill map needs to know before it draws: how many games are played, and whether that
// is enough for a figure. Its callers ask the same to choose between the map and a placeholder.
class SkillMapScores final
{
public:
    SkillMapScores() = delete;

    static constexpr int gamesToDraw = 3;

    static int playedCount(const GameScores &scores);
    // None, or fewer than three played games, draws nothing.
    static bool canDraw(const std::optional<GameScores> &scores);
};
