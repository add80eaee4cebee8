/*
 * Wraps the controller's recording call in a callback that holds it by reference, so the
 * controller must outlive the callback.
 */
#include "games/views/micro_challenge/micro_challenge_recording.h"

#include "state/vorez_controller.h"

std::function<void(const CognitiveGameResult &)> recordMicroChallengeResult(VorezController &controller)
{
    return
        [&controller](const CognitiveGameResult &result) { controller.recordCognitiveGameResult(result, true, false); };
}
