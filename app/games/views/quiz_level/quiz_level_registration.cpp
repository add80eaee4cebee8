/*
 * Ties the mental-maths and logic-pattern game types to one shared quiz view, where the two
 * factories differ in the level class they build and in their accent colours.
 */
#include "games/views/quiz_level/quiz_level_registration.h"

#include "games/levels/math_level.h"
#include "games/levels/pattern_level.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/quiz_level/quiz_level_game.h"

void registerQuizLevelGames()
{
    // The level maker is kept apart from the view, which sees its result through the QuizLevel
    // base.
    GameRegistry::set(CognitiveGameType::mentalMath, [](const GameParams &params) {
        return new QuizLevelGame(
            CognitiveGameType::mentalMath, params,
            [](int level) { return std::make_unique<MathLevel>(MathLevel::of(level)); }, QColor::fromRgba(0xFFF59E0B),
            QColor::fromRgba(0xFFB45309));
    });
    GameRegistry::set(CognitiveGameType::logicPatterns, [](const GameParams &params) {
        return new QuizLevelGame(
            CognitiveGameType::logicPatterns, params,
            [](int level) { return std::make_unique<PatternLevel>(PatternLevel::of(level)); },
            QColor::fromRgba(0xFF3B82F6), QColor::fromRgba(0xFF1D4ED8));
    });
}
