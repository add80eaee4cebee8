#include "games/views/adaptive_games/adaptive_games.h"

#include "games/views/digit_span/digit_span_game.h"
#include "games/views/flanker/flanker_game.h"
#include "games/views/game_kit/game_registry.h"

void registerAdaptiveGames()
{
    GameRegistry::set(CognitiveGameType::digitSpan, [](const GameParams &params) { return new DigitSpanGame(params); });
    GameRegistry::set(CognitiveGameType::flanker, [](const GameParams &params) { return new FlankerGame(params); });
}
