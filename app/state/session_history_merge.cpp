/*
 * Folds the server's sessions into the device's history. Each one with a completion time, a
 * readable start and a length is looked up by its start: first for a record of equal length or one
 * not completed, then for one extended on the device. A match gains at most a missing platform and
 * otherwise keeps its local values; without a match a new record is appended. Sorting and cutting
 * happen only when something changed, which the return value tells.
 */
#include "state/session_history_merge.h"

#include "models/precise_date_time.h"
#include "models/record_json.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr qint64 sameStartMs = 120'000;
constexpr qsizetype maxRecords = 100;

// Strings come without their JSON quotes and other values as JSON text, so an id of 42 and one of
// "42" both end up as srv_42.
QString textForm(const Json &value)
{
    return value.is_string() ? json::qstr(value.get<std::string>()) : json::dump(value);
}

std::optional<qint64> startOf(const Json &session)
{
    const Json *started = json::member(session, "startedAt");
    if (!started || started->is_null())
        return std::nullopt;
    const std::optional<PreciseDateTime> parsed = PreciseDateTime::parseIso(textForm(*started));
    return parsed ? std::optional<qint64>(parsed->msecsSinceEpoch()) : std::nullopt;
}

// The back end keeps the length a session was registered with, while the local record has the
// length it ended with: a session whose end moved out (programs added, a schedule window) is
// longer here than there, and still the same session of this same platform.
bool extendedHere(const SessionRecord &local, int serverMinutes, const std::optional<QString> &serverPlatform)
{
    return local.completed && local.durationMinutes > serverMinutes
        && (!local.platform || !serverPlatform || *local.platform == *serverPlatform);
}

} // namespace

bool mergeServerSessionsInto(QList<SessionRecord> &history, const QList<Json> &serverSessions)
{
    bool changed = false;
    for (const Json &session : serverSessions) {
        if (!record::present(session, "completedAt"))
            continue;
        const std::optional<qint64> start = startOf(session);
        const std::optional<int> minutes = record::readTruncatedInt(session, "durationMinutes");
        if (!start || !minutes)
            continue;
        const std::optional<QString> platform = json::readOptString(session, "platform");

        // The limit itself is outside: starts 119,999 ms apart are near, 120,000 ms are not.
        const auto nearStart
            = [&](const SessionRecord &local) { return std::llabs(local.timestamp - *start) < sameStartMs; };
        // Searches records appended earlier in this call too, so a session the server lists twice
        // is added once.
        auto match = std::find_if(history.begin(), history.end(), [&](const SessionRecord &local) {
            return nearStart(local) && (local.durationMinutes == *minutes || !local.completed);
        });
        // A separate pass, so that a match of the first kind wins wherever it stands in the list.
        // A completed local record of 60 minutes against 45 on the server is found only here.
        if (match == history.end()) {
            match = std::find_if(history.begin(), history.end(), [&](const SessionRecord &local) {
                return nearStart(local) && extendedHere(local, *minutes, platform);
            });
        }
        if (match == history.end()) {
            const Json *id = json::member(session, "id");
            // Appending may move the list's storage, so match must not be used after this.
            history.append(SessionRecord{
                .id = QStringLiteral("srv_") + (id ? textForm(*id) : QStringLiteral("null")),
                .timestamp = *start,
                .durationMinutes = *minutes,
                .topic = json::readOptString(session, "targetGoal"),
                .blockedAttempts = record::readTruncatedInt(session, "blockedAttempts").value_or(0),
                .challengesSolved = 0,
                .completed = json::readOptBool(session, "isCompleted") == true,
                .platform = platform,
            });
            changed = true;
        } else if (!match->platform && platform) {
            match->platform = platform;
            changed = true;
        }
    }
    if (!changed)
        return false;
    // Newest first, so that the cut below drops the oldest records.
    std::stable_sort(history.begin(), history.end(),
        [](const SessionRecord &a, const SessionRecord &b) { return a.timestamp > b.timestamp; });
    if (history.size() > maxRecords)
        history.resize(maxRecords);
    return true;
}
