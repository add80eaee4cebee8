#pragma once

#include "json.h"

#include <optional>
#include <QString>

// The values of one brain-training log post.
struct BrainTrainingLog
{
    int difficulty = 1;
    QString gameType;
    std::optional<QString> insight;
    bool isDailyChallenge = false;
    std::optional<Json> metrics;
    double accuracy = 1.0;
    int reactionTimeMs = 0;
    int score = 0;
    std::optional<int> xpEarned;
    std::optional<QString> calibration;
    std::optional<QString> clientEventId; // none: a new one is drawn
};
