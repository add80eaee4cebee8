/*
 * Produces a repeatable stream of 64-bit numbers and reduces them to small ranges; each draw
 * advances the one state word.
 */
#include "services/seeded_random.h"

quint64 SeededRandom::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int SeededRandom::below(int bound)
{
    Q_ASSERT(bound >= 1);
    const quint64 range = quint64(bound);
    // Values below the threshold would favour the low remainders.
    const quint64 threshold = (0 - range) % range;
    // For bound 6 the threshold is 2^64 mod 6 = 4, so the values 0 to 3 are drawn again.
    quint64 value = next();
    while (value < threshold)
        value = next();
    return int(value % range);
}
