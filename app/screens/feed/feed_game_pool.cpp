/*
 * Holds the feed's games in one static list, built on the first call and handed out by reference,
 * so references to its entries stay valid between calls.
 */
#include "screens/feed/feed_game_pool.h"

using namespace Qt::StringLiterals;

// The feed screen stores positions in this list and compares codes to avoid repeats, so two games
// must not share a code.
const QList<FeedGame> &feedGamePool()
{
    // Glyphs: bolt, speed, grid on, apps, compare arrows, track changes, visibility.
    static const QList<FeedGame> pool{
        {u"Stroop Test"_s, u"F02"_s, 0xea0b, 0xFFA855F7, CognitiveGameType::stroop, std::nullopt},
        {u"Reaction Test"_s, u"S01"_s, 0xe9e4, 0xFFEF4444, CognitiveGameType::reactionTest, std::nullopt},
        {u"Memory Grid"_s, u"M01"_s, 0xe3ec, 0xFF06B6D4, CognitiveGameType::memoryGrid, std::nullopt},
        {u"Schulte Table"_s, u"F09"_s, 0xe5c3, 0xFF22D3EE, CognitiveGameType::schulteTable, 4},
        {u"Arrow Vorez"_s, u"F10"_s, 0xe915, 0xFF34D399, CognitiveGameType::flanker, 8},
        {u"Object Tracking"_s, u"F11"_s, 0xe8e1, 0xFFFBBF24, CognitiveGameType::objectTracking, 2},
        {u"Sustained Attention"_s, u"F12"_s, 0xe8f4, 0xFFF472B6, CognitiveGameType::sart, 18},
    };
    return pool;
}
