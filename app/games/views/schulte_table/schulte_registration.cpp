/*
 * Maps the Schulte type to a factory whose pages start without a parent or random source.
 */
#include "games/views/schulte_table/schulte_registration.h"

#include "games/views/game_kit/game_registry.h"
#include "games/views/schulte_table/schulte_game.h"

void registerSchulteGame()
{
    GameRegistry::set(
        CognitiveGameType::schulteTable, [](const GameParams &params) { return new SchulteGame(params); });
}
