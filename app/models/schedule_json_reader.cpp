/*
 * Reads typed values from one JSON map and gathers failures in a single flag instead of throwing.
 * The flag starts true only for an object and, once cleared, is not set again. Callers therefore
 * read all the keys they need, fill gaps with defaults, and ask readable() last, since none alone
 * does not tell absent from unreadable.
 */
#include "schedule_json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Only a reference is kept, so the object must outlive the reader.
ScheduleJsonReader::ScheduleJsonReader(const Json &object)
    : m_object(object)
    , m_readable(object.is_object())
{ }

// The kind test is a plain function pointer, so the lambdas passed in cannot capture anything.
const Json *ScheduleJsonReader::value(std::string_view key, bool (*hasKind)(const Json &))
{
    const Json *stored = json::member(m_object, key);
    if (!stored || stored->is_null())
        return nullptr;
    if (!hasKind(*stored)) {
        m_readable = false;
        return nullptr;
    }
    return stored;
}

std::optional<QString> ScheduleJsonReader::text(std::string_view key)
{
    const Json *stored = value(key, [](const Json &v) { return v.is_string(); });
    return stored ? json::asString(*stored) : std::nullopt;
}

std::optional<bool> ScheduleJsonReader::flag(std::string_view key)
{
    const Json *stored = value(key, [](const Json &v) { return v.is_boolean(); });
    return stored ? std::optional<bool>(stored->get<bool>()) : std::nullopt;
}

std::optional<qint64> ScheduleJsonReader::number(std::string_view key)
{
    const Json *stored = value(key, [](const Json &v) { return v.is_number(); });
    if (!stored)
        return std::nullopt;
    if (stored->is_number_integer())
        return stored->get<qint64>();
    if (stored->is_number_unsigned()) {
        const auto whole = stored->get<quint64>();
        if (whole <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(whole);
    } else {
        // Truncating gives 90 for 90.7. The range is tested before the cast, because converting a
        // double that does not fit is undefined; 1e30 marks the entry unreadable and is not
        // clamped.
        const double truncated = std::trunc(stored->get<double>());
        // 2^63 itself does not fit; the doubles below it do.
        if (std::isfinite(truncated) && std::fabs(truncated) < 9223372036854775808.0)
            return qint64(truncated);
    }
    m_readable = false;
    return std::nullopt;
}

std::optional<QStringList> ScheduleJsonReader::texts(std::string_view key)
{
    // One entry that is not text rejects the whole list. An empty list passes and gives an empty
    // result, not none.
    const Json *stored = value(key, [](const Json &v) {
        return v.is_array() && std::all_of(v.begin(), v.end(), [](const Json &entry) { return entry.is_string(); });
    });
    if (!stored)
        return std::nullopt;
    QStringList out;
    for (const Json &entry : *stored)
        out.append(json::qstr(entry.get<std::string>()));
    return out;
}

std::optional<std::array<bool, 7>> ScheduleJsonReader::days(std::string_view key)
{
    const Json *stored = value(key, [](const Json &v) { return v.is_array(); });
    // A list of the wrong length gives none but leaves the entry readable, unlike a value that is
    // no list.
    if (!stored || stored->size() != 7)
        return std::nullopt;
    std::array<bool, 7> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Json &entry = (*stored)[i];
        out[i] = entry.is_boolean() && entry.get<bool>();
    }
    return out;
}
