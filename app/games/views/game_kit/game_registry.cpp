/*
 * Keeps the map from game type to view factory in one function-local static, which set, has,
 * create and clear all reach through gameFactories.
 */
#include "games/views/game_kit/game_registry.h"

#include <QMap>

namespace {

QMap<CognitiveGameType, GameFactory> &gameFactories()
{
    // Built on the first call, so registration works however early it happens.
    static QMap<CognitiveGameType, GameFactory> factories;
    return factories;
}

} // namespace

void GameRegistry::set(CognitiveGameType type, GameFactory factory)
{
    if (factory)
        gameFactories().insert(type, std::move(factory));
    else
        gameFactories().remove(type);
}

bool GameRegistry::has(CognitiveGameType type)
{
    return gameFactories().contains(type);
}

QWidget *GameRegistry::create(CognitiveGameType type, const GameParams &params)
{
    const auto it = gameFactories().constFind(type);
    return it == gameFactories().constEnd() ? nullptr : (*it)(params);
}

void GameRegistry::clear()
{
    gameFactories().clear();
}
