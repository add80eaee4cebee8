/*
 * Implements the integer width rules, the scalar readers and the map lookups of the variant value.
 */
#include "encodable_value.h"

#include <limits>

EncodableValue::EncodableValue(const QStringList &value)
    : m_value(EncodableList(value.cbegin(), value.cend()))
{ }

EncodableValue EncodableValue::int64(qint64 value)
{
    EncodableValue result;
    // Assigned to the variant directly, because the constructor for a qint64 goes through
    // fromInteger() and would narrow small values.
    result.m_value = value;
    return result;
}

EncodableValue EncodableValue::fromInteger(qint64 value)
{
    // 2147483647 still becomes the 32-bit kind; 2147483648 becomes the 64-bit one.
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        return EncodableValue(static_cast<qint32>(value));
    return int64(value);
}

std::optional<bool> EncodableValue::asBool() const
{
    if (const bool *value = getIf<bool>())
        return *value;
    return std::nullopt;
}

std::optional<qint64> EncodableValue::asInt() const
{
    if (const qint32 *value = getIf<qint32>())
        return *value;
    if (const qint64 *value = getIf<qint64>())
        return *value;
    return std::nullopt;
}

std::optional<double> EncodableValue::asDouble() const
{
    if (const double *value = getIf<double>())
        return *value;
    // Integers beyond 2^53 in size may be rounded by the conversion.
    if (const std::optional<qint64> value = asInt())
        return static_cast<double>(*value);
    return std::nullopt;
}

std::optional<QString> EncodableValue::asString() const
{
    if (const QString *value = getIf<QString>())
        return *value;
    return std::nullopt;
}

const EncodableValue *EncodableValue::find(QStringView key) const
{
    const EncodableMap *map = asMap();
    return map ? map->find(key) : nullptr;
}

const EncodableValue &EncodableValue::operator[](QStringView key) const
{
    // Static, so the returned reference outlives the call and lookups can be chained: with "a"
    // missing, value[u"a"][u"b"] still reads as null.
    static const EncodableValue null;
    const EncodableValue *value = find(key);
    return value ? *value : null;
}
