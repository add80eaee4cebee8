/*
 * Finds the level for an XP total by walking up the level boundaries, and maps a level to its
 * title by testing the highest threshold first.
 */
#include "models/xp_rank.h"

#include <algorithm>
#include <limits>
#include <QtGlobal>

XpRank XpRank::of(int xp)
{
    XpRank rank;
    rank.xp = std::max(0, xp);
    // 64-bit steps: the next boundary of a level near the int limit does not overflow.
    qint64 start = 0;
    // For 250 XP: 250 >= 100 moves to level 2 with start 100 and next 300, where the walk stops.
    qint64 next = 100;
    int level = 1;
    while (rank.xp >= next) {
        start = next;
        ++level;
        next = start + qint64(level) * 100;
    }
    rank.level = level;
    rank.levelStartXp = int(start);
    // Only the upper boundary can pass the int limit and is capped; the start never exceeds xp.
    rank.nextLevelXp = int(std::min<qint64>(next, std::numeric_limits<int>::max()));
    return rank;
}

QString XpRank::title(int level)
{
    if (level >= 35)
        return QStringLiteral("Vorez Master");
    if (level >= 20)
        return QStringLiteral("Deep Worker");
    if (level >= 10)
        return QStringLiteral("Disciplined");
    if (level >= 5)
        return QStringLiteral("Focused");
    return QStringLiteral("Beginner");
}
