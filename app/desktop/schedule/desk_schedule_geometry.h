#pragma once

#include "models/vorez_schedule.h"

#include <QDate>
#include <QDateTime>
#include <QList>

// The piece of one occurrence of a schedule that falls into one day column of the week grid.
struct DeskScheduleSegment
{
    VorezSchedule schedule;
    int dayIndex = 0; // 0 = Monday of the shown week
    int startMinute = 0; // after that column's midnight
    int endMinute = 0; // may be 1440
    QDateTime occurrenceStart; // the previous day's start for an after-midnight piece
    bool isContinuation = false;
    bool crossesMidnight = false; // the before-midnight piece of a window that ends the next day
    int lane = 0;
    int laneCount = 1;

    bool skipped() const { return schedule.isSkipped(occurrenceStart); }
    bool on() const { return schedule.isEnabled && !skipped(); }
    bool operator==(const DeskScheduleSegment &) const = default;
};

struct DeskScheduleBlockRect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const DeskScheduleBlockRect &) const = default;
};

// Where the week grid puts things. Pure, so every rule of the layout is checked without a view;
// the grid recomputes all of it at each refresh and keeps none.
class DeskScheduleGeometry final
{
public:
    DeskScheduleGeometry() = delete;

    static constexpr double hourHeight = 34;
    static constexpr double gutter = 56;
    static constexpr double columnGap = 4;
    static constexpr double minBlockHeight = 18;
    // The smallest block's height as minutes, so a short window still claims its lane.
    static constexpr double minBlockMinutes = minBlockHeight / hourHeight * 60;

    // The earliest start hour of any schedule, but never later than 6.
    static int firstHour(const QList<VorezSchedule> &schedules);
    static double gridHeight(int firstHour) { return (24 - firstHour) * hourHeight; }
    static double columnWidth(double availableWidth);
    static double xOf(int day, double columnWidth) { return day * (columnWidth + columnGap) + gutter; }
    static double yOf(double minute, int firstHour) { return (minute - firstHour * 60) / 60 * hourHeight; }

    // The seven dates of the week from its Monday, by calendar days.
    static QList<QDate> weekDays(const QDate &weekStart);
    // The Monday of now's week moved by whole weeks.
    static QDate weekStart(const QDate &today, int weekOffset);

    // Every piece of every occurrence that shows in the week, lanes assigned per day column.
    static QList<DeskScheduleSegment> segments(
        const QList<VorezSchedule> &schedules, const QDate &weekStart, int firstHour);
    // Shares a column between the segments of one day that overlap, directly or through a chain.
    static void assignLanes(QList<DeskScheduleSegment> &daySegments);
    static DeskScheduleBlockRect blockRect(const DeskScheduleSegment &segment, double columnWidth, int firstHour);

    // From epoch milliseconds, so the minute after :59 needs no clock arithmetic: the start of
    // the next minute plus a margin that lets a window starting then already count as running.
    static qint64 minuteTickDelayMs(qint64 nowMs);
};
