#include "models/week_summary.h"

#include "clock.h"
#include "models/day_key.h"
#include "models/ordered_counts.h"

#include <algorithm>

namespace {

// Completed records that started in [from, to) of local calendar days.
template <typename F> void forCompletedBetween(const ProgressStats &stats, const QDate &from, const QDate &to, F &&each)
{
    const qint64 start = from.startOfDay().toMSecsSinceEpoch();
    const qint64 end = to.startOfDay().toMSecsSinceEpoch();
    for (const SessionRecord &record : stats.sessionHistory) {
        if (record.completed && record.timestamp >= start && record.timestamp < end)
            each(record);
    }
}

int minutesBetween(const ProgressStats &stats, const QDate &from, const QDate &to)
{
    int minutes = 0;
    forCompletedBetween(stats, from, to, [&](const SessionRecord &record) { minutes += record.durationMinutes; });
    return minutes;
}

} // namespace

WeekSummary WeekSummary::from(const QList<CognitiveGameResult> &results, const ProgressStats &stats)
{
    const QDate today = Clock::today();
    const int weekday = today.dayOfWeek();
    const QDate monday = today.addDays(1 - weekday);
    const QDate tomorrow = monday.addDays(weekday);

    WeekSummary summary;
    summary.todayIndex = weekday - 1;
    OrderedCounts byProgram;
    for (int i = 0; i <= summary.todayIndex; ++i) {
        const QDate day = monday.addDays(i);
        summary.minutesByDay[std::size_t(i)] = minutesBetween(stats, day, day.addDays(1));
        summary.blockedThisWeek += stats.blockedByDay.value(dayKey(day), 0);
        summary.blockedLastWeekSoFar += stats.blockedByDay.value(dayKey(day.addDays(-7)), 0);
        const OrderedCounts dayCounts = stats.blockedAppsByDay.value(dayKey(day));
        for (const auto &[name, count] : dayCounts.entries())
            byProgram.add(name, count);
    }
    for (int minutes : summary.minutesByDay)
        summary.minutesThisWeek += minutes;
    summary.minutesLastWeekSoFar = minutesBetween(stats, monday.addDays(-7), tomorrow.addDays(-7));
    forCompletedBetween(stats, monday, tomorrow, [&](const SessionRecord &) { ++summary.sessionsThisWeek; });

    const PreciseDateTime weekStart = PreciseDateTime::fromDateTime(monday.startOfDay());
    const PreciseDateTime weekEnd = PreciseDateTime::fromDateTime(tomorrow.startOfDay());
    summary.gamesThisWeek = int(std::count_if(results.cbegin(), results.cend(), [&](const CognitiveGameResult &result) {
        return result.completedAt >= weekStart && result.completedAt < weekEnd;
    }));

    // Stable: equal counts keep the order in which the week first met them.
    QList<std::pair<QString, int>> ranked = byProgram.entries();
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    summary.topDistractions = ranked.mid(0, 3);
    return summary;
}
