#pragma once

#include <cmath>
#include <concepts>
#include <limits>

// Arithmetic on numbers from outside (a stored document, the back end, a channel argument): a
// result beyond the type stops at its limit instead of overflowing, which is undefined.
namespace saturating {

template <std::signed_integral T> T add(T a, T b)
{
    T sum{};
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return sum;
}

template <std::signed_integral T> T sub(T a, T b)
{
    T difference{};
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return difference;
}

// A wider value within T's range.
template <std::signed_integral T, std::signed_integral Wide> T narrowed(Wide value)
{
    static_assert(sizeof(Wide) >= sizeof(T));
    if (value < Wide(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value > Wide(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(value);
}

// The whole part of a number within T's range; NaN reads as 0.
template <std::signed_integral T> T truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The lowest value is a power of two, so it converts exactly and its negation is the first
    // double past the highest.
    const double lowest = double(std::numeric_limits<T>::min());
    if (value <= lowest)
        return std::numeric_limits<T>::min();
    if (value >= -lowest)
        return std::numeric_limits<T>::max();
    return T(value);
}

} // namespace saturating
