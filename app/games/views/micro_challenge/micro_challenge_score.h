#pragma once

#include "games/views/micro_challenge/micro_challenge_kind.h"
#include "models/cognitive_game_result.h"

#include <QList>

// What one finished 30-second run counted.
struct MicroChallengeTally
{
    MicroChallengeKind kind = MicroChallengeKind::colorClash;
    int correct = 0;
    int attempted = 0;
    QList<int> reactionTimesMs;
    QString source;
};

// The run's result: accuracy, speed from the mean reaction time, score 60 to 1000, XP 9 to 28.
CognitiveGameResult scoreMicroChallenge(const MicroChallengeTally &tally);
