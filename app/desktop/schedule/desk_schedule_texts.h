#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

struct DeskScheduleSegment;
struct VorezSchedule;

// The schedule page's own texts. They are fixed English with 12-hour times whatever the locale
// or the clock preference, like every schedule text.
class DeskScheduleTexts final
{
public:
    DeskScheduleTexts() = delete;

    static QString weekdayName(const QDate &date); // "Monday"
    static QString shortWeekday(const QDate &date); // "Mon"
    static QString monthName(const QDate &date); // "March"

    // "6 AM", "9:05 PM".
    static QString shortTime(int minutes);
    // "9 – 11 AM", "11 AM – 1 PM": the start's suffix only when the half of the day changes.
    static QString shortRange(int startMinutes, int endMinutes);
    // The trimmed name, or "Vorez" for a blank one.
    static QString nameOf(const VorezSchedule &schedule);
    // "Morning Deep Work, Monday 9:00 AM to 11:00 AM, on".
    static QString occurrenceLabel(const VorezSchedule &schedule, const QDateTime &start);
    static QString blockTitle(const DeskScheduleSegment &segment);
    static QString blockTimes(const DeskScheduleSegment &segment);
    // "3 – 9 March 2025", "29 December 2025 – 4 January 2026".
    static QString weekTitle(const QDate &weekStart);
    static QString weekLabel(const QDate &weekStart);
    // "Monday 3 March", with ", today" for today.
    static QString dayLabel(const QDate &date, bool today);
    static QString pageSubtitle(const QList<VorezSchedule> &schedules);

    static QString pauseSubtitle(int gatedCount, const QString &programNoun);
    static QString dailyLimitSubtitle(bool enabled, int limitMinutes, const QString &programNoun);
    static QString startupText(bool packaged, bool startupOn, const QString &trayName);
};
