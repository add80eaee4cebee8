/*
 * Turns the local progress totals into JSON and back, and keeps their per-day counts. Loading has
 * two levels: counters, topics and the session history throw on a value of the wrong kind, while
 * unusable entries in the blocked counts are skipped. Whatever is counted by day goes through
 * dayKey(), so recording, lookup and pruning agree on the local date. Old days are dropped when
 * something is recorded, not when the totals are loaded.
 */
#include "models/progress_stats.h"

#include "clock.h"
#include "models/day_key.h"
#include "models/record_format_error.h"
#include "models/record_json.h"
#include "models/saturating.h"

#include <algorithm>

namespace {

constexpr std::string_view progressStatsRecord = "ProgressStats";
// The cut-off day itself is kept, so 14 days back plus today makes 15 keys: on 20 March the days
// from 6 March on stay.
constexpr qint64 blockedDaysKeptSeconds = 14 * 86'400;
constexpr qint64 activeDaysKeptSeconds = 400 * 86'400;

// Entries whose value is a number, truncated; any other value gives an empty map.
QMap<QString, int> readCounts(const Json *value)
{
    QMap<QString, int> counts;
    if (!value || !value->is_object())
        return counts;
    // An entry that is not a number is dropped alone and the rest still load. A count of 3.9
    // becomes 3, and one beyond int stops at its limit.
    for (const auto &[key, count] : value->items()) {
        if (const std::optional<int> number = record::truncatedInt(count))
            counts.insert(json::qstr(key), *number);
    }
    return counts;
}

// The caller must have checked for an object: items() also walks a list and would hand out its
// indexes as names.
OrderedCounts readOrderedCounts(const Json &value)
{
    OrderedCounts counts;
    for (const auto &[key, count] : value.items()) {
        if (const std::optional<int> number = record::truncatedInt(count))
            counts.add(json::qstr(key), *number);
    }
    return counts;
}

// The fallback covers a missing or null key only; another kind of value throws. A whole number
// beyond int stops at the limit, so 3000000000 reads as 2147483647.
int statCounter(const Json &object, std::string_view key, int fallback)
{
    return record::saturatedInt(record::strictOptInt(object, key, progressStatsRecord).value_or(fallback));
}

// The kind test comes in as a member function pointer, so one helper serves both maps and lists. A
// null result means missing or null, and the caller then leaves its container empty.
const Json *presentOfKind(
    const Json &object, std::string_view key, bool (Json::*isKind)() const noexcept, std::string_view problem)
{
    const Json *value = record::present(object, key);
    if (value && !(value->*isKind)())
        record::fail(progressStatsRecord, key, problem);
    return value;
}

} // namespace

ProgressStats ProgressStats::fromJson(const Json &object)
{
    if (!object.is_object())
        throw RecordFormatError(QStringLiteral("ProgressStats: not an object"));
    ProgressStats stats;
    stats.blockedByDay = readCounts(json::member(object, "blockedByDay"));
    // A day whose value is not an object is passed over without failing the load, unlike a bad
    // topicProgress or sessionHistory.
    if (const Json *days = json::member(object, "blockedAppsByDay"); days && days->is_object()) {
        for (const auto &[key, apps] : days->items()) {
            if (apps.is_object())
                stats.blockedAppsByDay.insert(json::qstr(key), readOrderedCounts(apps));
        }
    }
    if (const Json *topics = presentOfKind(object, "topicProgress", &Json::is_object, "is not an object")) {
        for (const auto &[key, topic] : topics->items())
            stats.topicProgress.insert(json::qstr(key), LearningProgress::fromJson(topic));
    }
    if (const Json *history = presentOfKind(object, "sessionHistory", &Json::is_array, "is not a list")) {
        for (const Json &entry : *history) {
            SessionRecord session = SessionRecord::fromJson(entry);
            // Two early builds wrote placeholder records under these ids.
            if (session.id != u"sess_1" && session.id != u"sess_2")
                stats.sessionHistory.append(session);
        }
    }
    // The fallbacks here differ from the default-constructed totals: an object without these keys
    // loads with streakDays 1 and totalXp 100, where a fresh ProgressStats has 0 for both.
    stats.streakDays = statCounter(object, "streakDays", 1);
    stats.totalXp = statCounter(object, "totalXp", 100);
    stats.totalVorezMinutes = statCounter(object, "totalVorezMinutes", 0);
    stats.totalSessions = statCounter(object, "totalSessions", 0);
    stats.distractionsBlocked = statCounter(object, "distractionsBlocked", 0);
    stats.totalLearningMinutes = statCounter(object, "totalLearningMinutes", 0);
    stats.totalChallengesSolved = statCounter(object, "totalChallengesSolved", 0);
    stats.memorySessions = statCounter(object, "memorySessions", 0);
    stats.mathSessions = statCounter(object, "mathSessions", 0);
    stats.logicSessions = statCounter(object, "logicSessions", 0);
    stats.attentionSessions = statCounter(object, "attentionSessions", 0);
    // An entry that is not text is kept under its JSON text, so the number 7 becomes the key "7".
    if (const Json *days = json::member(object, "activeDays"); days && days->is_array()) {
        for (const Json &day : *days)
            stats.activeDayKeys.insert(day.is_string() ? json::qstr(day.get<std::string>()) : json::dump(day));
    }
    return stats;
}

// Writes the same keys that fromJson reads. A new total has to be added in both, or it falls back
// to its default on the next load.
Json ProgressStats::toJson() const
{
    Json topics = Json::object();
    for (auto it = topicProgress.cbegin(); it != topicProgress.cend(); ++it)
        topics[json::str(it.key())] = it.value().toJson();
    Json history = Json::array();
    for (const SessionRecord &session : sessionHistory)
        history.push_back(session.toJson());
    Json blocked = Json::object();
    for (auto it = blockedByDay.cbegin(); it != blockedByDay.cend(); ++it)
        blocked[json::str(it.key())] = it.value();
    Json blockedApps = Json::object();
    for (auto it = blockedAppsByDay.cbegin(); it != blockedAppsByDay.cend(); ++it) {
        Json apps = Json::object();
        for (const auto &[name, count] : it.value().entries())
            apps[json::str(name)] = count;
        blockedApps[json::str(it.key())] = apps;
    }
    // A QSet has no fixed order; sorting makes equal sets give the same stored list.
    QStringList days(activeDayKeys.cbegin(), activeDayKeys.cend());
    days.sort();

    Json out = Json::object();
    out["streakDays"] = streakDays;
    out["totalXp"] = totalXp;
    out["totalVorezMinutes"] = totalVorezMinutes;
    out["totalSessions"] = totalSessions;
    out["distractionsBlocked"] = distractionsBlocked;
    out["totalLearningMinutes"] = totalLearningMinutes;
    out["totalChallengesSolved"] = totalChallengesSolved;
    out["memorySessions"] = memorySessions;
    out["mathSessions"] = mathSessions;
    out["logicSessions"] = logicSessions;
    out["attentionSessions"] = attentionSessions;
    out["topicProgress"] = topics;
    out["sessionHistory"] = history;
    out["blockedByDay"] = blocked;
    out["blockedAppsByDay"] = blockedApps;
    out["activeDays"] = json::fromStringList(days);
    return out;
}

// Converting to local time first puts an instant under the user's own day: 23:30 UTC belongs to
// the next day at UTC+2. The leading :: selects the free function, which this member would
// otherwise hide.
QString ProgressStats::dayKey(const QDateTime &when)
{
    return ::dayKey(when.toLocalTime().date());
}

void ProgressStats::recordBlockedAttempt(const QString &programName)
{
    // The clock is read once, so both maps and the cut-off use the same day even when the call
    // runs across midnight.
    const QDateTime now = Clock::now();
    const QString today = dayKey(now);
    blockedByDay[today] = saturating::add(blockedByDay.value(today, 0), 1);
    const QString name = programName.trimmed();
    blockedAppsByDay[today].add(name.isEmpty() ? QStringLiteral("Unknown app") : name, 1);

    const QString cutOff = dayKey(now.addSecs(-blockedDaysKeptSeconds));
    // Day keys sort as text in date order.
    blockedByDay.erase(blockedByDay.cbegin(), blockedByDay.lowerBound(cutOff));
    // lowerBound gives the first key not before the cut-off, so this works even when the cut-off
    // day has no entry. Both maps need the same cut-off to cover the same days.
    blockedAppsByDay.erase(blockedAppsByDay.cbegin(), blockedAppsByDay.lowerBound(cutOff));
}

// The cut-off counts back from the given time, not from the clock, so a later date drops more old
// days. Repeating a day changes nothing, as the keys form a set.
void ProgressStats::recordActiveDay(const QDateTime &when)
{
    activeDayKeys.insert(dayKey(when));
    const QString cutOff = dayKey(when.addSecs(-activeDaysKeptSeconds));
    // The set is unordered, so each key is compared instead of cutting off a sorted range.
    activeDayKeys.removeIf([&cutOff](const QString &key) { return key < cutOff; });
}

int ProgressStats::blockedOn(const QDateTime &when) const
{
    return blockedByDay.value(dayKey(when), 0);
}

std::optional<std::pair<QString, int>> ProgressStats::topDistractionOn(const QDateTime &when) const
{
    const auto day = blockedAppsByDay.constFind(dayKey(when));
    // The empty test must come before first(), which needs at least one entry.
    if (day == blockedAppsByDay.cend() || day->isEmpty())
        return std::nullopt;
    std::pair<QString, int> top = day->entries().first();
    // Only a greater count replaces the leader, so ties go to the earlier entry: with counts 3, 5,
    // 5 the second one wins.
    for (const auto &entry : day->entries()) {
        if (entry.second > top.second)
            top = entry;
    }
    return top;
}
