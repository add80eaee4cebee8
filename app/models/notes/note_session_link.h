#pragma once

#include "json.h"
#include "models/vorez_session.h"

#include <optional>
#include <QString>

// The vorez session a note was written in.
struct NoteSessionLink
{
    QString sessionId; // never empty
    qint64 startedAt = 0;
    int durationMinutes = 0;
    std::optional<QString> topic;

    static NoteSessionLink fromSession(const VorezSession &session);
    // A link only for an object whose "sessionId" is a non-empty text; a non-text topic throws.
    static std::optional<NoteSessionLink> fromJsonOrNull(const Json *value);
    Json toJson() const;

    bool operator==(const NoteSessionLink &) const = default;
};
