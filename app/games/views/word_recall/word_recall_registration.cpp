/*
 * Registers a factory that builds a new WordRecallGame from the parameters given at each call.
 */
#include "games/views/word_recall/word_recall_registration.h"

#include "games/views/game_kit/game_registry.h"
#include "games/views/word_recall/word_recall_game.h"

void registerWordRecallGame()
{
    GameRegistry::set(
        CognitiveGameType::wordRecall, [](const GameParams &params) { return new WordRecallGame(params); });
}
