#pragma once

#include "json.h"
#include "models/rule_type.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

// A standing per-program rule outside vorez sessions: a time window on chosen weekdays, a daily
// minute limit, or both.
struct BlockingRule
{
    QString id;
    QString appPackageName;
    QString appName;
    QString appEmoji = QStringLiteral("📱");
    RuleType type = RuleType::schedule;
    std::optional<QTime> startTime; // hour and minute only
    std::optional<QTime> endTime; // exclusive
    QList<bool> activeDays = QList<bool>(7, true); // Monday first; only the first seven count
    std::optional<int> dailyLimitMinutes;
    bool isEnabled = true;
    QDateTime createdAt = defaultCreatedAt();

    // Strict about kinds: throws RecordFormatError for a value of the wrong kind.
    static BlockingRule fromJson(const Json &object);
    Json toJson() const;

    bool isScheduleActive(const QDateTime &now) const;
    bool isActiveNow(const QDateTime &now, int usedMinutes) const;
    QString daysLabel() const;
    QString scheduleLabel() const;
    QString usageLimitLabel() const;

private:
    static QDateTime defaultCreatedAt();
    bool activeOn(int dayIndex) const;
};
