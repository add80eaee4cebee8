/*
 * Registers a factory for six game types, each a lambda that builds the matching game from the
 * parameters it is given. Registering creates no widget; a game is built when its factory is
 * called, so this has to run before a game of these types is looked up.
 */
#include "games/views/adaptive_games/adaptive_games.h"

#include "games/levels/level_random.h"
#include "games/views/digit_span/digit_span_game.h"
#include "games/views/flanker/flanker_game.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/n_back/n_back_game.h"
#include "games/views/reaction_test/reaction_test_game.h"
#include "games/views/sart/sart_game.h"
#include "games/views/stroop/stroop_game.h"

void registerAdaptiveGames()
{
    // The lambdas capture nothing, so they can be kept and called long after this function
    // returns.
    GameRegistry::set(CognitiveGameType::digitSpan, [](const GameParams &params) { return new DigitSpanGame(params); });
    GameRegistry::set(CognitiveGameType::flanker, [](const GameParams &params) { return new FlankerGame(params); });
    GameRegistry::set(
        CognitiveGameType::reactionTest, [](const GameParams &params) { return new ReactionTestGame(params); });
    GameRegistry::set(CognitiveGameType::stroop, [](const GameParams &params) { return new StroopGame(params); });
    GameRegistry::set(CognitiveGameType::nBack, [](const GameParams &params) { return new NBackGame(params); });
    GameRegistry::set(CognitiveGameType::sart, [](const GameParams &params) { return new SartGame(params); });
}
