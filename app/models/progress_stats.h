#pragma once

#include "json.h"
#include "models/learning_progress.h"
#include "models/ordered_counts.h"
#include "models/session_record.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <utility>

// The local progress totals with the session history. The state object holds one and changes it
// in place. Default-constructed it is the fresh totals (all zero).
struct ProgressStats
{
    int streakDays = 0; // the back end's count
    int totalXp = 0;
    int totalVorezMinutes = 0;
    int totalSessions = 0;
    int distractionsBlocked = 0;
    int totalLearningMinutes = 0;
    int totalChallengesSolved = 0;
    int memorySessions = 0;
    int mathSessions = 0;
    int logicSessions = 0;
    int attentionSessions = 0;
    QMap<QString, LearningProgress> topicProgress;
    QList<SessionRecord> sessionHistory; // newest first
    QMap<QString, int> blockedByDay; // day key -> attempts
    QMap<QString, OrderedCounts> blockedAppsByDay; // day key -> program name -> attempts
    QSet<QString> activeDayKeys;

    // Throws RecordFormatError when the object cannot be read as a whole.
    static ProgressStats fromJson(const Json &object);
    Json toJson() const;

    static QString dayKey(const QDateTime &when);

    // Counts one attempt today under the trimmed name ("Unknown app" when blank); keeps 15 days.
    void recordBlockedAttempt(const QString &programName);
    // Keeps about 400 days.
    void recordActiveDay(const QDateTime &when);
    int blockedOn(const QDateTime &when) const;
    // The first program with the strictly greatest count that day.
    std::optional<std::pair<QString, int>> topDistractionOn(const QDateTime &when) const;
};
