#include "models/vorez_session.h"

#include "clock.h"
#include "models/record_json.h"

#include <algorithm>
#include <QSet>

namespace {

constexpr std::string_view sessionRecordName = "VorezSession";

// Any value that is not an object gives an empty map; entries whose value is not a number are skipped.
QMap<QString, qint64> readOffsets(const Json &object, std::string_view key)
{
    QMap<QString, qint64> offsets;
    const Json *value = json::member(object, key);
    if (!value || !value->is_object())
        return offsets;
    for (const auto &[package, offset] : value->items()) {
        if (const std::optional<qint64> ms = record::truncatedInt64(offset))
            offsets.insert(json::qstr(package), *ms);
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
    session.startedAt = record::requireInt(object, "startedAt", sessionRecordName);
    session.expiresAt = record::requireInt(object, "expiresAt", sessionRecordName);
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
    if (const std::optional<qint64> credit = json::readOptInt(object, "creditMinutes"))
        session.creditMinutes = record::saturatedInt(*credit);
    session.blockAllApps = json::readBool(object, "blockAllApps");
    session.appEarlyEndMs = readOffsets(object, "appEarlyEndMs");
    session.appLateStartMs = readOffsets(object, "appLateStartMs");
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
    return status == SessionStatus::active && Clock::nowMs() < expiresAt;
}

qint64 VorezSession::remainingMilliseconds() const
{
    return std::max<qint64>(0, expiresAt - Clock::nowMs());
}

double VorezSession::progressFraction() const
{
    // The planned length is the base, not expiresAt - startedAt.
    const qint64 total = qint64(durationMinutes) * 60'000;
    if (total <= 0)
        return 1.0;
    return std::clamp(double(total - remainingMilliseconds()) / double(total), 0.0, 1.0);
}

qint64 VorezSession::appStartedAt(const QString &package) const
{
    return startedAt + appLateStartMs.value(package, 0);
}

qint64 VorezSession::appExpiresAt(const QString &package) const
{
    return expiresAt - appEarlyEndMs.value(package, 0);
}

qint64 VorezSession::appRemainingMilliseconds(const QString &package) const
{
    return std::max<qint64>(0, appExpiresAt(package) - Clock::nowMs());
}

bool VorezSession::hasPerAppTimes() const
{
    QSet<qint64> starts;
    QSet<qint64> ends;
    for (const QString &package : blockedPackageNames) {
        starts.insert(appStartedAt(package));
        ends.insert(appExpiresAt(package));
    }
    return starts.size() > 1 || ends.size() > 1;
}
