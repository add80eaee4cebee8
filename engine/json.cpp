/*
 * Reads and writes JSON without trusting its shape. The read functions look a key up through
 * member, hand what they find to a strict converter for one type, and let the fallback stand in
 * for a missing key or a value of the wrong type. Text goes in and out as UTF-8 through parse and
 * dump.
 */
#include "json.h"

#include <cmath>

namespace json {

const Json *member(const Json &object, std::string_view key)
{
    // An array, a null or a plain value counts as having no members, so readers may be called on
    // whatever parse returned.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    // Points into the object itself, so it holds only while the object lives and is not changed.
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> asString(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return qstr(value.get_ref<const std::string &>());
}

std::optional<qint64> asInt(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<quint64>();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // A double must be whole and fit: 3.0 gives 3, while 3.5 and 1e19 give none. The bound
        // lies just under the largest qint64, about 9.223e18, because casting a double beyond the
        // range is undefined.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.2e18)
            return std::nullopt;
        return qint64(d);
    }
    return std::nullopt;
}

std::optional<double> asDouble(const Json &value)
{
    // Integers count as numbers here too, so a stored 3 reads as 3.0.
    if (!value.is_number())
        return std::nullopt;
    return value.get<double>();
}

QString readString(const Json &object, std::string_view key, const QString &fallback)
{
    return readOptString(object, key).value_or(fallback);
}

std::optional<QString> readOptString(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    return v ? asString(*v) : std::nullopt;
}

bool readBool(const Json &object, std::string_view key, bool fallback)
{
    return readOptBool(object, key).value_or(fallback);
}

std::optional<bool> readOptBool(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    // No conversion: 1 or "true" is not a boolean and gives none.
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

qint64 readInt(const Json &object, std::string_view key, qint64 fallback)
{
    return readOptInt(object, key).value_or(fallback);
}

std::optional<qint64> readOptInt(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    return v ? asInt(*v) : std::nullopt;
}

double readDouble(const Json &object, std::string_view key, double fallback)
{
    return readOptDouble(object, key).value_or(fallback);
}

std::optional<double> readOptDouble(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    return v ? asDouble(*v) : std::nullopt;
}

QStringList readStringList(const Json &object, std::string_view key)
{
    QStringList out;
    const Json *v = member(object, key);
    if (!v || !v->is_array())
        return out;
    for (const Json &entry : *v) {
        if (auto s = asString(entry))
            out.append(*s);
    }
    return out;
}

Json fromStringList(const QStringList &list)
{
    Json out = Json::array();
    for (const QString &s : list)
        out.push_back(str(s));
    return out;
}

std::optional<Json> parse(const QByteArray &text)
{
    // The last argument turns exceptions off; malformed text then comes back as a discarded value.
    Json value = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parse(const QString &text)
{
    return parse(text.toUtf8());
}

QString dump(const Json &value)
{
    // An indent of -1 keeps the text on one line; replace substitutes U+FFFD for invalid UTF-8,
    // where the default handler would throw.
    return qstr(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace json
