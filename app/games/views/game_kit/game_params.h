#pragma once

#include "models/cognitive_game_result.h"

#include <functional>
#include <optional>

class VorezController;

// How a caller opens a game view. A game reads what it takes and ignores the rest.
struct GameParams
{
    VorezController *controller = nullptr;
    // When given, the finished result goes here and the game shows no result sheet.
    std::function<void(const CognitiveGameResult &)> onComplete;
    // Inside another screen: the game shows no back button of its own.
    bool embedded = false;
    // A fixed adaptive level (1 to 20); none asks the controller.
    std::optional<int> level;
    // The campaign level (1 to 100) to play.
    std::optional<int> campaignLevel;
    // Rounds, trials or grid size of one run, for the games that have one.
    std::optional<int> count;
};
