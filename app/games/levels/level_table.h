#pragma once

#include "games/levels/level_random.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

// Helpers shared by the constant 100-row campaign tables.

// A row's fixed twists, kept in the order the row writes them.
template <typename Twist, int Capacity> class FixedTwists
{
public:
    constexpr FixedTwists() = default;
    constexpr FixedTwists(std::initializer_list<Twist> twists)
    {
        for (const Twist twist : twists) {
            m_items[m_count++] = twist;
        }
    }

    std::vector<Twist> toVector() const { return {m_items.begin(), m_items.begin() + m_count}; }

private:
    std::array<Twist, Capacity> m_items{};
    int m_count = 0;
};

// Rows carry their level number so the table reads like its source; this checks they run 1, 2, 3 ...
template <typename Row, std::size_t N> constexpr bool numberedInOrder(const std::array<Row, N> &rows)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].level != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}

// The first level 1..100 whose configuration passes the test, or 101 when none does.
template <typename Level, typename Test> int firstLevelPassing(const Test &test)
{
    for (int level = 1; level <= 100; ++level) {
        if (test(Level::of(level))) {
            return level;
        }
    }
    return 101;
}

// What the levels before a grid level already brought: its largest grid, its most surprise twists
// and whether this level's mode came up.
struct EarlierGridLevels
{
    int largestSize = 0;
    int largestSurprise = 0;
    bool modeMet = false;
};

template <typename Level> EarlierGridLevels earlierGridLevels(const Level &level)
{
    EarlierGridLevels earlier;
    for (int number = 1; number < level.level; ++number) {
        const Level before = Level::of(number);
        earlier.largestSize = std::max(earlier.largestSize, before.size);
        earlier.largestSurprise = std::max(earlier.largestSurprise, before.surpriseCount);
        earlier.modeMet = earlier.modeMet || before.mode == level.mode;
    }
    return earlier;
}

template <typename T> bool holds(const std::vector<T> &items, const T &item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The twists of a round or try: the fixed ones in row order, then the first `count` of the pool
// after a shuffle (the whole pool when it is shorter). The pool is shuffled even when none are
// taken, so the draws a round makes do not depend on the count.
template <typename Twist>
std::vector<Twist> rollFixedThenDrawn(
    const std::vector<Twist> &fixed, std::vector<Twist> pool, int count, LevelRandom &random)
{
    random.shuffle(pool);
    std::vector<Twist> rolled = fixed;
    const auto drawn = std::min(pool.size(), static_cast<std::size_t>(count));
    rolled.insert(rolled.end(), pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(drawn));
    return rolled;
}
