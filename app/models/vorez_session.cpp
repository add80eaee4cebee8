/*
 * Reads and writes session records and answers how the session and its programs stand against the
 * clock. Program times are stored as offsets from the session's start and end, so a package
 * without an entry follows the session, and moving the session's times moves its programs along.
 * Remaining times are computed from the clock on each call and not stored. The reader limits
 * instants and offsets, but a session built in code has not passed those checks, so its instants
 * are added and subtracted with saturation.
 */
#include "models/vorez_session.h"

#include "clock.h"
#include "models/record_json.h"
#include "models/saturating.h"

#include <algorithm>
#include <QSet>

namespace {

constexpr std::string_view sessionRecordName = "VorezSession";

qint64 requireInstant(const Json &object, std::string_view key)
{
    const qint64 ms = record::requireInt(object, key, sessionRecordName);
    if (!record::isInstant(ms))
        record::fail(sessionRecordName, key, "is not an instant between 1970 and 9999");
    return ms;
}

// Any value that is not an object gives an empty map; entries whose value is not a number are
// skipped. An offset is held within the session's span, so a program's times stay inside it.
QMap<QString, qint64> readOffsets(const Json &object, std::string_view key, qint64 span)
{
    QMap<QString, qint64> offsets;
    const Json *value = json::member(object, key);
    if (!value || !value->is_object())
        return offsets;
    for (const auto &[package, offset] : value->items()) {
        // With a span of 3,600,000 ms, an offset of 4,000,000 is held at 3,600,000 and a negative
        // one at 0. The span must not be negative, as std::clamp needs its bounds in order.
        if (const std::optional<qint64> ms = record::truncatedInt64(offset))
            offsets.insert(json::qstr(package), std::clamp<qint64>(*ms, 0, span));
    }
    return offsets;
}

Json offsetsToJson(const QMap<QString, qint64> &offsets)
{
    Json out = Json::object();
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
        out[json::str(it.key())] = it.value();
    return out;
}

} // namespace

VorezSession VorezSession::fromJson(const Json &object)
{
    VorezSession session;
    session.id = record::requireString(object, "id", sessionRecordName);
    session.startedAt = requireInstant(object, "startedAt");
    session.expiresAt = requireInstant(object, "expiresAt");
    session.durationMinutes = record::saturatedInt(record::requireInt(object, "durationMinutes", sessionRecordName));
    session.blockedPackageNames = json::readStringList(object, "blockedPackageNames");
    session.mode = readEnum(object, "mode", VorezMode::force);
    session.activityType = readEnum(object, "activityType", VorezActivityType::aiLearning);
    session.learningTopic = json::readOptString(object, "learningTopic");
    session.status = readEnum(object, "status", SessionStatus::active);
    session.distractionsBlockedCount = record::saturatedInt(json::readInt(object, "distractionsBlockedCount"));
    session.learningMinutes = record::saturatedInt(json::readInt(object, "learningMinutes"));
    session.challengesSolved = record::saturatedInt(json::readInt(object, "challengesSolved"));
    session.backendSessionId = json::readOptString(object, "backendSessionId");
    // An absent value stays absent and does not become 0; toJson then leaves the key out.
    if (const std::optional<qint64> credit = json::readOptInt(object, "creditMinutes"))
        session.creditMinutes = record::saturatedInt(*credit);
    session.blockAllApps = json::readBool(object, "blockAllApps");
    // Both instants are in range, so the difference cannot overflow; a session that ends before it
    // starts leaves no room for an offset.
    const qint64 span = std::max<qint64>(0, session.expiresAt - session.startedAt);
    // Both offset maps need the span, so they are read after the two instants.
    session.appEarlyEndMs = readOffsets(object, "appEarlyEndMs", span);
    session.appLateStartMs = readOffsets(object, "appLateStartMs", span);
    return session;
}

Json VorezSession::toJson() const
{
    Json out = Json::object();
    out["id"] = json::str(id);
    out["startedAt"] = startedAt;
    out["expiresAt"] = expiresAt;
    out["durationMinutes"] = durationMinutes;
    out["blockedPackageNames"] = json::fromStringList(blockedPackageNames);
    out["mode"] = enumToJson(mode);
    out["activityType"] = enumToJson(activityType);
    out["learningTopic"] = record::textOrNull(learningTopic);
    out["status"] = enumToJson(status);
    out["distractionsBlockedCount"] = distractionsBlockedCount;
    out["learningMinutes"] = learningMinutes;
    out["challengesSolved"] = challengesSolved;
    // This key and the ones after it are written only when they hold something. Reading a record
    // without them gives the same defaults back.
    if (backendSessionId)
        out["backendSessionId"] = json::str(*backendSessionId);
    if (creditMinutes)
        out["creditMinutes"] = *creditMinutes;
    if (blockAllApps)
        out["blockAllApps"] = true;
    if (!appEarlyEndMs.isEmpty())
        out["appEarlyEndMs"] = offsetsToJson(appEarlyEndMs);
    if (!appLateStartMs.isEmpty())
        out["appLateStartMs"] = offsetsToJson(appLateStartMs);
    return out;
}

bool VorezSession::isEffectivelyActive() const
{
    // The status alone is not enough, as it can still say active after the end has passed. At
    // expiresAt itself the session is over.
    return status == SessionStatus::active && Clock::nowMs() < expiresAt;
}

qint64 VorezSession::remainingMilliseconds() const
{
    // Past the end this stays at 0, so callers see no negative time.
    return std::max<qint64>(0, saturating::sub(expiresAt, Clock::nowMs()));
}

double VorezSession::progressFraction() const
{
    // The planned length is the base, not expiresAt - startedAt.
    const qint64 total = qint64(durationMinutes) * 60'000;
    // With no planned length there is nothing to divide by, and the session counts as done.
    if (total <= 0)
        return 1.0;
    // With 60 minutes planned and 15 left, (3,600,000 - 900,000) / 3,600,000 is 0.75. When more
    // time is left than was planned, the difference is negative and the clamp holds the result at
    // 0.
    return std::clamp(double(total - remainingMilliseconds()) / double(total), 0.0, 1.0);
}

qint64 VorezSession::appStartedAt(const QString &package) const
{
    return saturating::add(startedAt, appLateStartMs.value(package, 0));
}

qint64 VorezSession::appExpiresAt(const QString &package) const
{
    // The offset counts back from the end: 600,000 ms in a session that ends at 12:00 frees the
    // program at 11:50.
    return saturating::sub(expiresAt, appEarlyEndMs.value(package, 0));
}

qint64 VorezSession::appRemainingMilliseconds(const QString &package) const
{
    // Can be 0 while the session still runs, once the program's own earlier end has passed.
    return std::max<qint64>(0, saturating::sub(appExpiresAt(package), Clock::nowMs()));
}

bool VorezSession::hasPerAppTimes() const
{
    // Sets keep only distinct instants, so a second element means that two programs differ.
    // Programs that share one offset, a single program or an empty list give false.
    QSet<qint64> starts;
    QSet<qint64> ends;
    for (const QString &package : blockedPackageNames) {
        starts.insert(appStartedAt(package));
        ends.insert(appExpiresAt(package));
    }
    return starts.size() > 1 || ends.size() > 1;
}

int VorezSession::wholeMinutesRan(qint64 endedAt) const
{
    // The division drops a begun minute, so 150,000 ms counts as 2. An endedAt at or before the
    // start gives 0 or less, which the clamp lifts to 1.
    const qint64 minutes = saturating::sub(endedAt, startedAt) / 60'000;
    // A session shorter than a minute would make the bounds cross.
    return int(std::clamp<qint64>(minutes, 1, std::max(1, durationMinutes)));
}
