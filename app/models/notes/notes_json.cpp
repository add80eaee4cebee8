/*
 * Reads typed members out of JSON objects for the notes records and writes optional ones back. The
 * optional readers look a member up through present(), which makes null count as missing, and then
 * check its type; integer(), int32() and text() add a fallback to them. A value of the wrong type
 * goes to fail(), which throws NotesReadError naming the key.
 */
#include "models/notes/notes_json.h"

#include "models/notes/notes_read_error.h"

#include <cmath>
#include <limits>

namespace notes_json {

namespace {

[[noreturn]] void fail(std::string_view key, const char *expected)
{
    throw NotesReadError("\"" + std::string(key) + "\" is not " + expected);
}

const Json *present(const Json &object, std::string_view key)
{
    const Json *value = json::member(object, key);
    return value && !value->is_null() ? value : nullptr;
}

// Drops a fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
qint64 truncatedNumber(const Json &value, std::string_view key)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<quint64>();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            fail(key, "a 64-bit number");
        return qint64(u);
    }
    if (value.is_number_float()) {
        // trunc() passes NaN and infinity through, so the check below still has to catch them;
        // converting either to qint64 would be undefined.
        const double d = std::trunc(value.get<double>());
        // 2^63 itself is out of range; anything below converts exactly after truncation.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            fail(key, "a 64-bit number");
        return qint64(d);
    }
    fail(key, "a number");
}

} // namespace

qint64 integer(const Json &object, std::string_view key, qint64 fallback)
{
    // The fallback covers only a missing or null member; a mistyped one has already thrown in
    // optInteger().
    return optInteger(object, key).value_or(fallback);
}

std::optional<qint64> optInteger(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    return truncatedNumber(*value, key);
}

std::optional<int> optInt32(const Json &object, std::string_view key)
{
    const auto value = optInteger(object, key);
    if (!value)
        return std::nullopt;
    // Checked before the narrowing cast, so 2147483648 throws instead of turning into a different
    // int.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        fail(key, "a 32-bit number");
    return int(*value);
}

int int32(const Json &object, std::string_view key, int fallback)
{
    return optInt32(object, key).value_or(fallback);
}

std::optional<QString> optText(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "a text");
    return json::qstr(value->get_ref<const std::string &>());
}

QString text(const Json &object, std::string_view key, const QString &fallback)
{
    return optText(object, key).value_or(fallback);
}

bool boolean(const Json &object, std::string_view key, bool fallback)
{
    const Json *value = present(object, key);
    if (!value)
        return fallback;
    // Numbers and texts are not converted: 1 or "true" throws.
    if (!value->is_boolean())
        fail(key, "a bool");
    return value->get<bool>();
}

void requireObject(const Json &value, std::string_view record)
{
    if (!value.is_object())
        throw NotesReadError(std::string(record) + " is not an object");
}

QString requiredText(const Json &object, std::string_view key)
{
    // Looks the member up directly, without present(): null is not a string, so it fails just as a
    // missing member does. An empty text is accepted.
    const Json *value = json::member(object, key);
    if (!value || !value->is_string())
        fail(key, "a text");
    return json::qstr(value->get_ref<const std::string &>());
}

void putOpt(Json &object, const char *key, const std::optional<QString> &value)
{
    // An empty optional adds no key, so no null is written and optText() reads the field back as
    // empty.
    if (value)
        object[key] = json::str(*value);
}

void putOpt(Json &object, const char *key, const std::optional<qint64> &value)
{
    if (value)
        object[key] = *value;
}

void putOpt(Json &object, const char *key, const std::optional<int> &value)
{
    if (value)
        object[key] = *value;
}

} // namespace notes_json
