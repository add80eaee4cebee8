#pragma once

#include "models/cognitive_game_result.h"

#include <functional>

class VorezController;

// How the micro challenge records a run: through the state object, not awaited, with the
// engine's calibration off, so the totals and the back end see it and the levels do not.
std::function<void(const CognitiveGameResult &)> recordMicroChallengeResult(VorezController &controller);
