/*
 * Converts one history entry between its JSON object and the struct. The id, timestamp and
 * duration must be present, while the remaining values may be absent and then take a default or
 * stay empty. Both directions use the same keys.
 */
#include "models/session_record.h"

#include "models/record_json.h"

namespace {

constexpr std::string_view historyRecordName = "SessionRecord";

} // namespace

SessionRecord SessionRecord::fromJson(const Json &object)
{
    SessionRecord entry;
    entry.id = record::requireString(object, "id", historyRecordName);
    entry.timestamp = record::requireInt(object, "timestamp", historyRecordName);
    // Read as a 64-bit integer first and then narrowed to the int field; the two counters below go
    // the same way.
    entry.durationMinutes = record::saturatedInt(record::requireInt(object, "durationMinutes", historyRecordName));
    entry.topic = record::strictOptString(object, "topic", historyRecordName);
    entry.blockedAttempts
        = record::saturatedInt(record::strictOptInt(object, "blockedAttempts", historyRecordName).value_or(0));
    entry.challengesSolved
        = record::saturatedInt(record::strictOptInt(object, "challengesSolved", historyRecordName).value_or(0));
    // An entry without this key counts as completed, in line with the field's own default.
    entry.completed = record::strictOptBool(object, "completed", historyRecordName).value_or(true);
    entry.platform = record::strictOptString(object, "platform", historyRecordName);
    return entry;
}

Json SessionRecord::toJson() const
{
    Json out = Json::object();
    out["id"] = json::str(id);
    out["timestamp"] = timestamp;
    out["durationMinutes"] = durationMinutes;
    out["topic"] = record::textOrNull(topic);
    out["blockedAttempts"] = blockedAttempts;
    out["challengesSolved"] = challengesSolved;
    out["completed"] = completed;
    // Left out when absent, unlike topic, which is written as null.
    if (platform)
        out["platform"] = json::str(*platform);
    return out;
}
