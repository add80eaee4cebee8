#pragma once

#include "models/saturating.h"

#include <cstdint>

// Sums of many numbers from outside, beside the single steps of saturating.h. Apart from it, as
// that header is in nearly every view's includes.
namespace saturating {

// A sum of many numbers from outside, kept in 64 bits and read within T's range: the result does
// not depend on the order of the terms, as it would if each step stopped at a limit.
template <std::signed_integral T> class Total
{
    static_assert(sizeof(T) < sizeof(std::int64_t));

public:
    Total &operator+=(T value)
    {
        m_sum = add<std::int64_t>(m_sum, value);
        return *this;
    }
    T value() const { return narrowed<T>(m_sum); }

private:
    std::int64_t m_sum = 0;
};

template <std::signed_integral T, typename Range> T sum(const Range &values)
{
    Total<T> total;
    for (const T value : values)
        total += value;
    return total.value();
}

} // namespace saturating
