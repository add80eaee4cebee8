/*
 * Converts one topic's progress between its JSON record and the struct. Both topic texts are
 * required, while the numbers have defaults when absent. A value of the wrong kind throws, so a
 * caller gets either a whole record or none.
 */
#include "models/learning_progress.h"

#include "clock.h"
#include "models/record_json.h"

namespace {

constexpr std::string_view recordName = "LearningProgress";

int counter(const Json &object, std::string_view key)
{
    // The value is read at its wider size and then limited to the int range, so an oversized count
    // does not wrap around.
    return record::saturatedInt(record::strictOptInt(object, key, recordName).value_or(0));
}

} // namespace

LearningProgress LearningProgress::fromJson(const Json &object)
{
    LearningProgress progress;
    progress.topicId = record::requireString(object, "topicId", recordName);
    progress.topicName = record::requireString(object, "topicName", recordName);
    progress.mastery = counter(object, "mastery");
    progress.lessonsCompleted = counter(object, "lessonsCompleted");
    progress.questionsAnswered = counter(object, "questionsAnswered");
    progress.correctAnswers = counter(object, "correctAnswers");
    // A record without this time counts as studied at the moment of reading, so reading it twice
    // can give different values. It is a 64-bit field and skips the int limit of the counters.
    progress.lastStudiedAt = record::strictOptInt(object, "lastStudiedAt", recordName).value_or(Clock::nowMs());
    return progress;
}

Json LearningProgress::toJson() const
{
    Json out = Json::object();
    out["topicId"] = json::str(topicId);
    out["topicName"] = json::str(topicName);
    out["mastery"] = mastery;
    out["lessonsCompleted"] = lessonsCompleted;
    out["questionsAnswered"] = questionsAnswered;
    out["correctAnswers"] = correctAnswers;
    out["lastStudiedAt"] = lastStudiedAt;
    return out;
}
