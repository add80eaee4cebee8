#pragma once

#include "games/views/game_kit/game_params.h"
#include "models/cognitive_game_type.h"

#include <functional>

class QWidget;

using GameFactory = std::function<QWidget *(const GameParams &)>;

// The one table from a game type to the view that plays it, used by every screen that opens a
// game. A type without an entry opens nothing; tests put their own views in place of the games.
class GameRegistry final
{
public:
    GameRegistry() = delete;

    // An empty factory removes the entry.
    static void set(CognitiveGameType type, GameFactory factory);
    static bool has(CognitiveGameType type);
    // A new view, or null when the type has no entry.
    static QWidget *create(CognitiveGameType type, const GameParams &params);
    static void clear();
};
