/*
 * Reads JSON members into Qt and integer types at two levels of strictness. The require and
 * strictOpt readers report a wrong kind by throwing through fail(), while the truncating readers
 * return none and fit numbers into range. The strictOpt readers go through present(), which makes
 * null equal to missing; the require readers do not, so null fails their kind test.
 */
#include "models/record_json.h"

#include "models/record_format_error.h"
#include "models/saturating.h"

#include <cmath>
#include <limits>

namespace record {

namespace {

// The size is passed along because a string_view need not end in a zero byte.
QString latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

// This never returns, so callers can use the checked pointer or optional right after the call. A
// message reads: ProgressStats: "totalXp" is not a whole number.
void fail(std::string_view recordName, std::string_view key, std::string_view problem)
{
    throw RecordFormatError(
        latin(recordName) + QStringLiteral(": \"") + latin(key) + QStringLiteral("\" ") + latin(problem));
}

const Json *present(const Json &object, std::string_view key)
{
    const Json *value = json::member(object, key);
    return value && !value->is_null() ? value : nullptr;
}

QString requireString(const Json &object, std::string_view key, std::string_view recordName)
{
    const Json *value = json::member(object, key);
    if (!value || !value->is_string())
        fail(recordName, key, "is missing or not text");
    return json::qstr(value->get_ref<const std::string &>());
}

qint64 requireInt(const Json &object, std::string_view key, std::string_view recordName)
{
    const Json *value = json::member(object, key);
    const std::optional<qint64> number = value ? json::asInt(*value) : std::nullopt;
    if (!number)
        fail(recordName, key, "is missing or not a whole number");
    return *number;
}

std::optional<QString> strictOptString(const Json &object, std::string_view key, std::string_view recordName)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(recordName, key, "is not text");
    return json::qstr(value->get_ref<const std::string &>());
}

std::optional<qint64> strictOptInt(const Json &object, std::string_view key, std::string_view recordName)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    const std::optional<qint64> number = json::asInt(*value);
    if (!number)
        fail(recordName, key, "is not a whole number");
    return number;
}

std::optional<bool> strictOptBool(const Json &object, std::string_view key, std::string_view recordName)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        fail(recordName, key, "is not a boolean");
    return value->get<bool>();
}

int saturatedInt(qint64 value)
{
    return saturating::narrowed<int>(value);
}

std::optional<qint64> truncatedInt64(const Json &value)
{
    // Only an unsigned value above the qint64 maximum does not fit, so falling back to that
    // maximum saturates on the correct side.
    if (value.is_number_integer() || value.is_number_unsigned())
        return json::asInt(value).value_or(std::numeric_limits<qint64>::max());
    if (!value.is_number_float())
        return std::nullopt;
    const double number = value.get<double>();
    // NaN is caught here because saturating::truncated would turn it into 0, and the caller could
    // not tell it from a real zero.
    if (std::isnan(number))
        return std::nullopt;
    return saturating::truncated<qint64>(number);
}

// Narrows in two steps: 2.9 gives 2, and 5e9 first becomes 5000000000, then 2147483647.
std::optional<int> truncatedInt(const Json &value)
{
    const std::optional<qint64> number = truncatedInt64(value);
    return number ? std::optional<int>(saturatedInt(*number)) : std::nullopt;
}

// A null member is not a number, so it gives none just as a missing one does.
std::optional<int> readTruncatedInt(const Json &object, std::string_view key)
{
    const Json *value = json::member(object, key);
    return value ? truncatedInt(*value) : std::nullopt;
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(json::str(*text)) : Json(nullptr);
}

} // namespace record
