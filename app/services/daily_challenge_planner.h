#pragma once

#include "models/daily_challenge_plan.h"

#include <QDate>

class CognitiveEngine;
class SeededRandom;

// Chooses the daily challenge: a speed, a vorez and a memory game plus one more of the domain that
// most needs work, each the least recently played of its candidates.
class DailyChallengePlanner final
{
public:
    // year × 10000 + month × 100 + day, so a day's plan repeats.
    static quint64 seedFor(const QDate &date);
    // Every pick draws exactly once from `random`, in the order speed, vorez, memory, priority.
    static DailyChallengePlan build(const CognitiveEngine &engine, SeededRandom &random);
};
