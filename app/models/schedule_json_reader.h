#pragma once

#include "json.h"

#include <array>
#include <optional>
#include <QString>
#include <QStringList>

// Reads one stored schedule or template map. An absent or null key gives none; a key holding a
// value of another kind than its own marks the whole entry unreadable, so that the service keeps
// the entry as it was stored instead of writing defaults over the user's values.
class ScheduleJsonReader final
{
public:
    explicit ScheduleJsonReader(const Json &object);

    bool readable() const { return m_readable; }

    std::optional<QString> text(std::string_view key);
    std::optional<bool> flag(std::string_view key);
    // Any number, truncated towards zero.
    std::optional<qint64> number(std::string_view key);
    // Entries must all be text.
    std::optional<QStringList> texts(std::string_view key);
    // Seven flags, each true only when stored as exactly true; none for a list of another length.
    std::optional<std::array<bool, 7>> days(std::string_view key);

private:
    // The stored value when present and not null; a value failing the kind test is unreadable.
    const Json *value(std::string_view key, bool (*hasKind)(const Json &));

    const Json &m_object;
    bool m_readable;
};
