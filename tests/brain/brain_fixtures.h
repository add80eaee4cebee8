#pragma once

#include "models/cognitive_game_result.h"

#include <QDateTime>

// A result of the given game with just the fields the engine reads.
inline CognitiveGameResult resultOf(CognitiveGameType game, int score, const QDateTime &at, double accuracy = 1.0)
{
    return CognitiveGameResult{.gameType = game,
        .gameName = displayName(game),
        .gameCode = code(game),
        .score = score,
        .accuracy = accuracy,
        .completedAt = PreciseDateTime::fromDateTime(at)};
}
