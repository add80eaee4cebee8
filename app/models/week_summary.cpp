/*
 * Builds the week's figures from two sources: the statistics give minutes, sessions and blocked
 * counts, the results give the games. The date is read once and the ranges derive from it as
 * half-open spans from Monday up to tomorrow, so today counts in full and no record falls into two
 * days. Last week's figures use the same spans moved back seven days. Minute and block sums
 * saturate instead of wrapping.
 */
#include "models/week_summary.h"

#include "clock.h"
#include "models/day_key.h"
#include "models/ordered_counts.h"
#include "models/saturating_sum.h"

#include <algorithm>
#include <iterator>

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
    saturating::Total<int> minutes;
    forCompletedBetween(stats, from, to, [&](const SessionRecord &record) { minutes += record.durationMinutes; });
    return minutes.value();
}

// Each day's counts added by program, in the order the days first meet the programs; each sum is
// taken in 64 bits and then held within int.
QList<std::pair<QString, int>> countsByProgram(const QList<OrderedCounts> &days)
{
    QList<std::pair<QString, saturating::Total<int>>> totals;
    for (const OrderedCounts &day : days) {
        for (const auto &[name, count] : day.entries()) {
            // The linear search keeps the totals in first-met order, which the later stable sort
            // relies on for ties: Monday's a 2, b 3 and Tuesday's b 1, a 2 give a 4, b 4, with a
            // still ahead.
            auto same = std::find_if(
                totals.begin(), totals.end(), [&name](const auto &total) { return total.first == name; });
            if (same == totals.end()) {
                totals.append({name, saturating::Total<int>()});
                // The append may move the storage, so the iterator is taken anew from the end.
                same = std::prev(totals.end());
            }
            same->second += count;
        }
    }
    QList<std::pair<QString, int>> sums;
    for (const auto &[name, total] : totals)
        sums.append({name, total.value()});
    return sums;
}

} // namespace

WeekSummary WeekSummary::from(const QList<CognitiveGameResult> &results, const ProgressStats &stats)
{
    const QDate today = Clock::today();
    const int weekday = today.dayOfWeek();
    // Qt numbers the days 1 (Monday) to 7: on a Wednesday the weekday is 3, Monday lies 2 days
    // back, and Monday plus 3 is Thursday, the exclusive end.
    const QDate monday = today.addDays(1 - weekday);
    const QDate tomorrow = monday.addDays(weekday);

    WeekSummary summary;
    summary.todayIndex = weekday - 1;
    saturating::Total<int> blockedThisWeek;
    saturating::Total<int> blockedLastWeek;
    QList<OrderedCounts> programDays;
    for (int i = 0; i <= summary.todayIndex; ++i) {
        const QDate day = monday.addDays(i);
        summary.minutesByDay[std::size_t(i)] = minutesBetween(stats, day, day.addDays(1));
        blockedThisWeek += stats.blockedByDay.value(dayKey(day), 0);
        // A day without an entry adds 0. The loop stops at today, so on a Wednesday three days are
        // set against three.
        blockedLastWeek += stats.blockedByDay.value(dayKey(day.addDays(-7)), 0);
        programDays.append(stats.blockedAppsByDay.value(dayKey(day)));
    }
    summary.blockedThisWeek = blockedThisWeek.value();
    summary.blockedLastWeekSoFar = blockedLastWeek.value();
    summary.minutesThisWeek = saturating::sum<int>(summary.minutesByDay);
    // On a Wednesday this ends at last Thursday's midnight, so last Wednesday counts whole even
    // when today has barely begun.
    summary.minutesLastWeekSoFar = minutesBetween(stats, monday.addDays(-7), tomorrow.addDays(-7));
    forCompletedBetween(stats, monday, tomorrow, [&](const SessionRecord &) { ++summary.sessionsThisWeek; });

    const PreciseDateTime weekStart = PreciseDateTime::fromDateTime(monday.startOfDay());
    const PreciseDateTime weekEnd = PreciseDateTime::fromDateTime(tomorrow.startOfDay());
    summary.gamesThisWeek = int(std::count_if(results.cbegin(), results.cend(), [&](const CognitiveGameResult &result) {
        return result.completedAt >= weekStart && result.completedAt < weekEnd;
    }));

    // Stable: equal counts keep the order in which the week first met them.
    QList<std::pair<QString, int>> ranked = countsByProgram(programDays);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    // Gives fewer than three when fewer programs were met.
    summary.topDistractions = ranked.mid(0, 3);
    return summary;
}
