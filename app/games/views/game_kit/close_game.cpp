/*
 * Finds the game's route and removes it, or does nothing without one.
 */
#include "games/views/game_kit/close_game.h"

#include "navigation/navigator.h"

void closeGame(QWidget *game)
{
    Navigator *navigator = Navigator::of(game);
    if (Route *route = navigator ? navigator->routeOf(game) : nullptr)
        navigator->removeRoute(route);
}
