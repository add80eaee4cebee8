/*
 * Averages in floating point: the 0.0 seed keeps a long sum from overflowing int.
 */
#include "games/views/game_kit/mean_ms.h"

#include <cmath>
#include <numeric>

int meanMs(const QList<int> &times, int fallback)
{
    if (times.isEmpty())
        return fallback;
    return int(std::lround(std::accumulate(times.begin(), times.end(), 0.0) / double(times.size())));
}
