/*
 * Copies the details of a session into a small record of its own and converts that record to and
 * from JSON.
 */
#include "models/notes/note_session_link.h"

#include "models/notes/notes_json.h"

NoteSessionLink NoteSessionLink::fromSession(const VorezSession &session)
{
    return {session.id, session.startedAt, session.durationMinutes, session.learningTopic};
}

std::optional<NoteSessionLink> NoteSessionLink::fromJsonOrNull(const Json *value)
{
    if (!value || !value->is_object())
        return std::nullopt;
    const Json *id = json::member(*value, "sessionId");
    // Refusing an empty id here keeps sessionId non-empty for every link read from JSON.
    if (!id || !id->is_string() || id->get_ref<const std::string &>().empty())
        return std::nullopt;
    NoteSessionLink link;
    link.sessionId = json::qstr(id->get_ref<const std::string &>());
    // From here on a wrong type throws instead of giving no link; a missing start or duration
    // becomes 0.
    link.startedAt = notes_json::integer(*value, "startedAt");
    link.durationMinutes = notes_json::int32(*value, "durationMinutes");
    link.topic = notes_json::optText(*value, "topic");
    return link;
}

Json NoteSessionLink::toJson() const
{
    Json object = {{"sessionId", json::str(sessionId)}, {"startedAt", startedAt}, {"durationMinutes", durationMinutes}};
    notes_json::putOpt(object, "topic", topic);
    return object;
}
