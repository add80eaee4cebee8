#pragma once

#include <QtGlobal>

// A deterministic pseudo-random generator (SplitMix64): the same seed gives the same sequence on
// every machine and build, for draws that must repeat, such as the daily plan's.
class SeededRandom
{
public:
    explicit SeededRandom(quint64 seed)
        : m_state(seed)
    { }

    quint64 next();
    // Uniform in 0 to bound − 1, without modulo bias; bound must be at least 1.
    int below(int bound);

private:
    quint64 m_state;
};
