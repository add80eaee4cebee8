#pragma once

#include "models/cognitive_domain.h"

#include <array>
#include <optional>
#include <QString>

// The thirteen games. Member names are stored keys (results, level maps, back-end logs) and the
// order is significant: the engine trims, scans and lists games in it.
enum class CognitiveGameType {
    memoryGrid,
    reactionTest,
    stroop,
    digitSpan,
    mentalMath,
    logicPatterns,
    schulteTable,
    flanker,
    objectTracking,
    sart,
    stellwickConnections,
    wordRecall,
    nBack,
};

const std::array<CognitiveGameType, 13> &allCognitiveGameTypes();
QString memberName(CognitiveGameType type);
// The first member whose name equals the text; none for any other text.
std::optional<CognitiveGameType> cognitiveGameTypeFromName(const QString &name);
QString displayName(CognitiveGameType type);
QString code(CognitiveGameType type);
CognitiveDomain domainOf(CognitiveGameType type);
