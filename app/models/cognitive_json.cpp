/*
 * Reads JSON numbers as int or qint64 through one template that truncates and saturates;
 * non-numbers and NaN give no value.
 */
#include "models/cognitive_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cognitive_json {

namespace {

template <typename T> std::optional<T> truncated(const Json &value)
{
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Must precede the cast to qint64, which would turn an unsigned value of 2^63 or more
        // negative and clamp it to the wrong end.
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        const qint64 whole = value.is_number_unsigned() ? qint64(value.get<quint64>()) : value.get<qint64>();
        return T(std::clamp<qint64>(whole, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    if (value.is_number_float()) {
        const double real = std::trunc(value.get<double>());
        if (std::isnan(real))
            return std::nullopt;
        // Saturate: converting a double outside T's range is undefined.
        if (real <= double(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        // For qint64 the maximum rounds up to 2^63 as a double, so equality has to saturate as
        // well.
        if (real >= double(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return T(real);
    }
    return std::nullopt;
}

} // namespace

std::optional<int> truncatedInt(const Json &value)
{
    return truncated<int>(value);
}

std::optional<qint64> truncatedInt64(const Json &value)
{
    return truncated<qint64>(value);
}

} // namespace cognitive_json
