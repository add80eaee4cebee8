#pragma once

#include "json.h"
#include "models/cognitive_game_type.h"
#include "models/precise_date_time.h"

#include <QString>

// One finished brain-training run, as a game hands it to its caller. Build it with designated
// initializers; completedAt defaults to the current local time.
struct CognitiveGameResult
{
    CognitiveGameType gameType = CognitiveGameType::memoryGrid;
    QString gameName;
    QString gameCode;
    int score = 0; // 0 to 1000, clamped by each game
    double accuracy = 0.0; // 0.0 to 1.0
    int meanReactionTimeMs = 0; // 0 when the game measures none
    int difficultyLevel = 1; // adaptive level 1 to 20
    int xpEarned = 0;
    QString insight;
    Json metrics = Json::object();
    PreciseDateTime completedAt = PreciseDateTime::now();

    // Total: a missing value, or one of the wrong kind, takes its default.
    static CognitiveGameResult fromJson(const Json &value);
    Json toJson() const;

    // The accuracy as a whole percentage, the fraction dropped: 0.666 reads 66.
    int accuracyPercent() const;

    bool operator==(const CognitiveGameResult &) const = default;
};
