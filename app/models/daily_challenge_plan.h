#pragma once

#include "models/cognitive_domain.h"
#include "models/cognitive_game_type.h"
#include "models/insertion_ordered_map.h"

#include <QList>

// Today's four games in play order, each with its adaptive level, and the domain that gets the
// extra game.
struct DailyChallengePlan
{
    QList<CognitiveGameType> games;
    InsertionOrderedMap<CognitiveGameType, int> levels; // in play order
    CognitiveDomain priorityDomain = CognitiveDomain::speed;

    bool operator==(const DailyChallengePlan &) const = default;
};
