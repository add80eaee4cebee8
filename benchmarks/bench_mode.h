#pragma once

#include <cstdlib>

// Under ctest every benchmark runs once in a short mode (STELLWICK_BENCH_SHORT set), so one that
// no longer builds or crashes turns the run red; its figures are then too small to mean anything
// and no aim is read from them.
inline bool benchShort()
{
    static const bool isShort = std::getenv("STELLWICK_BENCH_SHORT") != nullptr;
    return isShort;
}

// The full figure when measuring, the small one in the short mode.
template <typename T> T benchScaled(T full, T brief)
{
    return benchShort() ? brief : full;
}
