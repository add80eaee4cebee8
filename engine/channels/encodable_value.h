#pragma once

#include "encodable_map.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;

namespace encodable_detail {

template <typename T, typename... Others>
concept OneOf = (std::same_as<T, Others> || ...);

// Integers of every width but qint32's that a qint64 holds whole; not booleans nor characters.
template <typename T> constexpr bool isIntegerOtherThanInt32()
{
    if constexpr (!std::integral<T> || OneOf<T, bool, qint32, char, char8_t, char16_t, char32_t, wchar_t>)
        return false;
    else
        return std::is_signed_v<T> || sizeof(T) < sizeof(qint64);
}

template <typename T>
concept IntegerOtherThanInt32 = isIntegerOtherThanInt32<T>();

} // namespace encodable_detail

// A value that crosses a method channel: the kinds of the standard codec. The two integer widths
// are distinct kinds because the host sends handles and ids as 64-bit even when they are small.
class EncodableValue
{
public:
    // In the order of the alternatives below.
    enum class Kind {
        Null,
        Bool,
        Int32,
        Int64,
        Double,
        String,
        ByteArray,
        Int32Array,
        Int64Array,
        DoubleArray,
        List,
        Map
    };

    EncodableValue() = default;
    EncodableValue(std::nullptr_t) { }
    // A template so that pointers do not turn into booleans.
    template <std::same_as<bool> B>
    EncodableValue(B value)
        : m_value(value)
    { }
    EncodableValue(qint32 value)
        : m_value(value)
    { }
    // Any other integer is the 32-bit kind when it fits, as the codec would send it; int64()
    // keeps the 64-bit kind.
    template <encodable_detail::IntegerOtherThanInt32 T>
    EncodableValue(T value)
        : EncodableValue(fromInteger(static_cast<qint64>(value)))
    { }
    EncodableValue(double value)
        : m_value(value)
    { }
    EncodableValue(const QString &value)
        : m_value(value)
    { }
    EncodableValue(QString &&value)
        : m_value(std::move(value))
    { }
    EncodableValue(const char16_t *value)
        : m_value(QString::fromUtf16(value))
    { }
    // Bare 8-bit literals would otherwise become booleans; write u"..." or a QString.
    EncodableValue(const char *) = delete;
    EncodableValue(const QByteArray &value)
        : m_value(value)
    { }
    EncodableValue(std::vector<qint32> value)
        : m_value(std::move(value))
    { }
    EncodableValue(std::vector<qint64> value)
        : m_value(std::move(value))
    { }
    EncodableValue(std::vector<double> value)
        : m_value(std::move(value))
    { }
    EncodableValue(EncodableList value)
        : m_value(std::move(value))
    { }
    EncodableValue(EncodableMap value)
        : m_value(std::move(value))
    { }
    EncodableValue(const QStringList &value);

    // The 64-bit kind whatever the value.
    static EncodableValue int64(qint64 value);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    // Either integer width.
    bool isInt() const { return kind() == Kind::Int32 || kind() == Kind::Int64; }

    // Scalar readers give none for another kind.
    std::optional<bool> asBool() const;
    // Either integer width; a double is not an integer.
    std::optional<qint64> asInt() const;
    // Any number: a double, or an integer of either width.
    std::optional<double> asDouble() const;
    std::optional<QString> asString() const;

    // Container readers give null for another kind; the pointer lives as long as this value.
    template <typename T> const T *getIf() const { return std::get_if<T>(&m_value); }
    const QByteArray *asBytes() const { return getIf<QByteArray>(); }
    const EncodableList *asList() const { return getIf<EncodableList>(); }
    const EncodableMap *asMap() const { return getIf<EncodableMap>(); }

    // Map lookup by a string key; null when this is not a map or has no such entry.
    const EncodableValue *find(QStringView key) const;
    // The same lookup, reading a missing entry as the null value.
    const EncodableValue &operator[](QStringView key) const;

    bool operator==(const EncodableValue &other) const { return m_value == other.m_value; }

private:
    static EncodableValue fromInteger(qint64 value);

    std::variant<std::monostate, bool, qint32, qint64, double, QString, QByteArray, std::vector<qint32>,
        std::vector<qint64>, std::vector<double>, EncodableList, EncodableMap>
        m_value;
};
