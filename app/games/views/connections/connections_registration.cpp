/*
 * Files a factory under the Connections game type; each call of it builds a fresh, parentless
 * page.
 */
#include "games/views/connections/connections_registration.h"

#include "games/views/connections/connections_game.h"
#include "games/views/game_kit/game_registry.h"

void registerConnectionsGame()
{
    GameRegistry::set(
        CognitiveGameType::stellwickConnections, [](const GameParams &params) { return new ConnectionsGame(params); });
}
