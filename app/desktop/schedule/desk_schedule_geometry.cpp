/*
 * Turns schedules into the pieces and rectangles of a seven-column week grid. segments cuts each
 * occurrence at midnight and at the first visible hour, files the pieces by day and has
 * assignLanes share out each column. blockRect later turns a piece with its lane into pixels, so
 * it needs lanes assigned first and the same firstHour that segments was given. No state is kept
 * between calls.
 */
#include "desktop/schedule/desk_schedule_geometry.h"

#include <algorithm>

namespace {

constexpr int gridDayMinutes = 1440;
constexpr qint64 minuteTickMarginMs = 50;

// Lane counts are known once a cluster has ended, so they are written back through the pointers
// here. An empty cluster is a harmless no-op, as on the first pass of assignLanes.
void closeLaneCluster(QList<DeskScheduleSegment *> &cluster, int lanes)
{
    for (DeskScheduleSegment *segment : cluster)
        segment->laneCount = lanes;
    cluster.clear();
}

} // namespace

int DeskScheduleGeometry::firstHour(const QList<VorezSchedule> &schedules)
{
    int hour = 6;
    for (const VorezSchedule &schedule : schedules)
        hour = std::min(hour, schedule.start.hour());
    return hour;
}

// Takes off the hour gutter and the six gaps between seven columns: 780 wide gives (780 - 56 - 24)
// / 7 = 100. A widget too narrow for these gets 0, not a negative width.
double DeskScheduleGeometry::columnWidth(double availableWidth)
{
    return std::max(0.0, (availableWidth - gutter - 6 * columnGap) / 7);
}

QList<QDate> DeskScheduleGeometry::weekDays(const QDate &weekStart)
{
    QList<QDate> days;
    for (int i = 0; i < 7; ++i)
        days.append(weekStart.addDays(i));
    return days;
}

// Qt counts Monday as 1, so a Wednesday (3) moves back two days and a Monday stays put.
QDate DeskScheduleGeometry::weekStart(const QDate &today, int weekOffset)
{
    return today.addDays(qint64(7) * weekOffset - today.dayOfWeek() + 1);
}

QList<DeskScheduleSegment> DeskScheduleGeometry::segments(
    const QList<VorezSchedule> &schedules, const QDate &weekStart, int firstHour)
{
    const int firstMinute = firstHour * 60;
    std::array<QList<DeskScheduleSegment>, 7> days;
    for (const VorezSchedule &schedule : schedules) {
        const int start = VorezSchedule::minutesOf(schedule.start);
        // Minutes run on past 1440 for a window that ends the next day. 22:00 to 07:00 is 1320 +
        // 540 = 1860: the first piece ends at 1440 and the second at 1860 - 1440 = 420.
        const int absoluteEnd = start + schedule.durationMinutes();
        const int firstDayEnd = std::min(absoluteEnd, gridDayMinutes);
        const int nextDayEnd = std::min(absoluteEnd - gridDayMinutes, gridDayMinutes);
        const bool crossing = absoluteEnd > gridDayMinutes;
        // From the Sunday before: its window may reach into Monday.
        for (int j = -1; j < 7; ++j) {
            const QDate date = weekStart.addDays(j);
            if (!schedule.runsOn(date))
                continue;
            const QDateTime occurrence = VorezSchedule::localDateTime(date, schedule.start);
            const int from = std::max(start, firstMinute);
            if (j >= 0 && from < firstDayEnd) {
                days[std::size_t(j)].append({schedule, j, from, firstDayEnd, occurrence, false, crossing});
            }
            // Sunday's after-midnight piece belongs to the next week, hence j < 6. A piece that
            // ends at or before the first visible hour is dropped: with firstHour 6, an end at
            // 06:00 leaves nothing to show. Both pieces carry the same occurrence start, so they
            // agree on being skipped.
            if (crossing && j < 6 && nextDayEnd > firstMinute) {
                days[std::size_t(j + 1)].append({schedule, j + 1, firstMinute, nextDayEnd, occurrence, true, false});
            }
        }
    }
    QList<DeskScheduleSegment> out;
    for (QList<DeskScheduleSegment> &day : days) {
        // Lanes must be set before the append, which copies the segments.
        assignLanes(day);
        out.append(day);
    }
    return out;
}

void DeskScheduleGeometry::assignLanes(QList<DeskScheduleSegment> &daySegments)
{
    // Longer windows come first among equal starts and so take the left lanes; full ties keep the
    // input order.
    std::stable_sort(daySegments.begin(), daySegments.end(), [](const auto &a, const auto &b) {
        if (a.startMinute != b.startMinute)
            return a.startMinute < b.startMinute;
        return a.endMinute > b.endMinute;
    });
    QList<DeskScheduleSegment *> cluster;
    QList<double> laneEnds;
    double clusterEnd = -1;
    for (DeskScheduleSegment &segment : daySegments) {
        // A 10-minute window at 9:00 is drawn about 32 minutes tall, so it holds its lane until
        // about 571.8 and a window at 9:30 (570) goes beside it, not under it.
        const double visualEnd = std::max(double(segment.endMinute), segment.startMinute + minBlockMinutes);
        if (clusterEnd <= segment.startMinute) {
            closeLaneCluster(cluster, int(laneEnds.size()));
            laneEnds.clear();
            clusterEnd = -1;
        }
        const auto freeLane
            = std::find_if(laneEnds.begin(), laneEnds.end(), [&](double end) { return end <= segment.startMinute; });
        // The leftmost lane already free is reused. With 9-12, 9-10 and 10-11, the third takes
        // lane 1 after the second, and all three get a laneCount of 2.
        if (freeLane != laneEnds.end()) {
            segment.lane = int(freeLane - laneEnds.begin());
            *freeLane = visualEnd;
        } else {
            segment.lane = int(laneEnds.size());
            laneEnds.append(visualEnd);
        }
        cluster.append(&segment);
        clusterEnd = std::max(clusterEnd, visualEnd);
    }
    closeLaneCluster(cluster, int(laneEnds.size()));
}

DeskScheduleBlockRect DeskScheduleGeometry::blockRect(
    const DeskScheduleSegment &segment, double columnWidth, int firstHour)
{
    const double laneWidth = columnWidth / segment.laneCount;
    DeskScheduleBlockRect rect;
    // Two pixels separate neighbouring lanes; the last lane runs to the column's edge.
    rect.width = std::max(0.0, laneWidth - (segment.lane < segment.laneCount - 1 ? 2 : 0));
    rect.left = xOf(segment.dayIndex, columnWidth) + segment.lane * laneWidth;
    rect.height = std::max(minBlockHeight, (segment.endMinute - segment.startMinute) / 60.0 * hourHeight - 2);
    rect.top = yOf(segment.startMinute, firstHour) + 1;
    const double bottom = gridHeight(firstHour);
    // A short window near midnight is lifted to stay inside the grid.
    if (rect.top + rect.height > bottom)
        rect.top = std::max(0.0, bottom - rect.height);
    return rect;
}

qint64 DeskScheduleGeometry::minuteTickDelayMs(qint64 nowMs)
{
    // The second modulo keeps times before the epoch in range: -1 becomes 59999, which gives a
    // delay of 1 + 50 ms.
    const qint64 intoMinute = ((nowMs % 60'000) + 60'000) % 60'000;
    return 60'000 - intoMinute + minuteTickMarginMs;
}
