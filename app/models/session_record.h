#pragma once

#include "json.h"

#include <optional>
#include <QString>

// One entry of the session history.
struct SessionRecord
{
    QString id; // "sess_" + start ms for local sessions, "srv_" + the server's id for merged ones
    qint64 timestamp = 0; // start, epoch ms
    int durationMinutes = 0;
    std::optional<QString> topic;
    int blockedAttempts = 0;
    int challengesSolved = 0;
    bool completed = true;
    std::optional<QString> platform;

    // Throws RecordFormatError when a required value is missing or any value has the wrong kind.
    static SessionRecord fromJson(const Json &object);
    Json toJson() const;
};
