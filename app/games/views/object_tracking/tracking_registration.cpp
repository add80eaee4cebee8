/*
 * Registers a factory for the object-tracking game type that builds a parentless page from the
 * params.
 */
#include "games/views/object_tracking/tracking_registration.h"

#include "games/views/game_kit/game_registry.h"
#include "games/views/object_tracking/tracking_game.h"

void registerTrackingGame()
{
    GameRegistry::set(
        CognitiveGameType::objectTracking, [](const GameParams &params) { return new TrackingGame(params); });
}
