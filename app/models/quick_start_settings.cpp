/*
 * Reads and writes the quick-start settings as JSON, with the struct's defaults standing in for
 * missing values.
 */
#include "models/quick_start_settings.h"

#include "models/record_json.h"

#include <algorithm>

QuickStartSettings QuickStartSettings::fromJson(const Json &object)
{
    QuickStartSettings settings;
    // Minutes out of range move to the nearest limit, so 2 becomes 5 and 3000 becomes 1440; a
    // missing or non-numeric value leaves 25.
    if (const std::optional<int> minutes = record::readTruncatedInt(object, "durationMinutes"))
        settings.durationMinutes = std::clamp(*minutes, minMinutes, maxMinutes);
    settings.mode = readEnum(object, "mode", VorezMode::force);
    settings.activityType = readEnum(object, "activityType", VorezActivityType::deepWork);
    settings.learningTopic = json::readOptString(object, "learningTopic");
    return settings;
}

Json QuickStartSettings::toJson() const
{
    Json out = Json::object();
    out["durationMinutes"] = durationMinutes;
    out["mode"] = enumToJson(mode);
    out["activityType"] = enumToJson(activityType);
    out["learningTopic"] = record::textOrNull(learningTopic);
    return out;
}
