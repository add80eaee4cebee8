/*
 * Registers a factory that makes a new, unparented page on each call, leaving ownership to the
 * caller.
 */
#include "games/views/memory_grid/memory_grid_registration.h"

#include "games/views/game_kit/game_registry.h"
#include "games/views/memory_grid/memory_grid_game.h"

void registerMemoryGridGame()
{
    GameRegistry::set(
        CognitiveGameType::memoryGrid, [](const GameParams &params) { return new MemoryGridGame(params); });
}
