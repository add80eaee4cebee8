#pragma once

#include "json.h"
#include "models/session_status.h"
#include "models/vorez_activity_type.h"
#include "models/vorez_mode.h"

#include <optional>
#include <QMap>
#include <QString>
#include <QStringList>

// One vorez session. Changes of times, programs and mode replace the held session with a changed
// copy; status and counters change on the held record.
struct VorezSession
{
    QString id;
    qint64 startedAt = 0; // epoch ms
    qint64 expiresAt = 0; // epoch ms
    int durationMinutes = 0;
    QStringList blockedPackageNames;
    VorezMode mode = VorezMode::force;
    VorezActivityType activityType = VorezActivityType::aiLearning;
    std::optional<QString> learningTopic;
    SessionStatus status = SessionStatus::active;
    int distractionsBlockedCount = 0;
    int learningMinutes = 0;
    int challengesSolved = 0;
    std::optional<QString> backendSessionId;
    std::optional<int> creditMinutes;
    bool blockAllApps = false;
    QMap<QString, qint64> appEarlyEndMs; // per program: ms before expiresAt its block ends
    QMap<QString, qint64> appLateStartMs; // per program: ms after startedAt its block begins

    // Throws RecordFormatError when id, startedAt, expiresAt or durationMinutes is missing or of the wrong kind.
    static VorezSession fromJson(const Json &object);
    Json toJson() const;
    bool operator==(const VorezSession &) const = default;

    bool isEffectivelyActive() const;
    qint64 remainingMilliseconds() const;
    double progressFraction() const;
    qint64 appStartedAt(const QString &package) const;
    qint64 appExpiresAt(const QString &package) const;
    qint64 appRemainingMilliseconds(const QString &package) const;
    bool hasPerAppTimes() const;
    // What the history row of a session ended early at endedAt (epoch ms) shows: the whole minutes
    // that passed since its start, at least 1 and at most its length.
    int wholeMinutesRan(qint64 endedAt) const;
};
