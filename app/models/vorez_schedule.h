#pragma once

#include "clock.h"
#include "json.h"
#include "models/schedule_repeat.h"
#include "models/vorez_mode.h"

#include <array>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// A recurring vorez window: a daily start and end, the dates it runs on, what its session blocks,
// and two run marks (the one skipped occurrence and the last one that fired). Edits copy the
// record and assign; only VorezScheduleService changes isEnabled and the run marks.
struct VorezSchedule
{
    using DayFlags = std::array<bool, 7>; // Monday first
    static constexpr DayFlags allDays{true, true, true, true, true, true, true};

    QString id;
    QString name;
    QString iconKey = QStringLiteral("target");
    QTime start;
    QTime end; // at or before start: on the next day
    ScheduleRepeat repeat = ScheduleRepeat::weekdays;
    DayFlags customDays = allDays;
    std::optional<QDateTime> onceDate; // only its calendar date counts
    bool useDistractionList = true;
    QStringList blockedPackages;
    VorezMode mode = VorezMode::force;
    bool phoneOnly = false;
    std::optional<QString> learningTopic;
    bool remindBefore = true;
    bool isEnabled = true;
    std::optional<QString> templateId;
    std::optional<qint64> skippedFireAt; // epoch ms of the skipped occurrence's start
    std::optional<qint64> lastFiredAt; // epoch ms of the last fired occurrence's start
    QDateTime createdAt = Clock::now();

    // None when the entry cannot be read: not a map, "id" not text, or a key holding another kind.
    static std::optional<VorezSchedule> fromJson(const Json &map);
    Json toJson() const;
    bool operator==(const VorezSchedule &) const = default;

    // End minus start; 0 or less gets a whole day added, so equal times last 1440 minutes.
    int durationMinutes() const;
    bool crossesMidnight() const;
    DayFlags activeDays() const;
    QChar icon() const;

    // The start of the next occurrence strictly after from (default now) that is not skipped.
    std::optional<QDateTime> nextRun() const;
    std::optional<QDateTime> nextRun(const QDateTime &from) const;
    // The starts of the occurrences in the next 14 days, in time order.
    QList<QDateTime> occurrencesWithin() const;
    // The start of the occurrence whose window contains now; a skipped one never counts.
    std::optional<QDateTime> activeWindowStart(const QDateTime &now) const;
    // A once schedule whose date lies ahead of from but is skipped: it has no next run, yet its
    // date has not passed.
    bool isSkippedOnceAhead() const;
    bool isSkippedOnceAhead(const QDateTime &from) const;
    bool isSkipped(const QDateTime &start) const;
    // Whether an occurrence starts on that date (repeat rule, custom days or the once date).
    bool runsOn(const QDate &day) const;
    // The start plus the length in elapsed minutes, so a window over a clock change keeps its length.
    QDateTime endFor(const QDateTime &start) const;

    QString daysLabel() const;
    QString timeRangeLabel() const;
    // Twelve-hour text such as "9:00 AM" or "12:05 AM", whatever the locale.
    static QString formatTime(const QTime &time);

    // Stored minutes as a time of day: 1500 reads as 01:00, negative values wrap.
    static QTime minutesToTime(qint64 minutes);
    static int minutesOf(const QTime &time) { return time.hour() * 60 + time.minute(); }
    // The local instant of a date and time; a time inside a spring-forward gap is taken as the
    // instant the gap ends, so the result is always valid.
    static QDateTime localDateTime(const QDate &date, const QTime &time);

private:
    QDateTime startOn(const QDate &day) const;
};
