/*
 * Computes the figures of the progress views from session records, game results and the server's
 * data. The functions store nothing, and those that need today's date take it as an argument, so
 * calls for one view should get the same date. The minutes of the last seven days come from the
 * history and are then raised by the server's. The best streak and the week view both work on a
 * set of dates such as activeDays() builds.
 */
#include "state/progress_statistics.h"

#include "models/day_key.h"
#include "models/record_json.h"
#include "models/saturating_sum.h"

#include <algorithm>

namespace progress_statistics {

namespace {

QDate localDate(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).date();
}

template <typename F> void forCompletedToday(const QList<SessionRecord> &history, const QDate &today, F &&each)
{
    // startOfDay() gives the first moment that exists on that day, which is not 00:00 where a
    // clock change skips midnight.
    const qint64 midnight = today.startOfDay().toMSecsSinceEpoch();
    for (const SessionRecord &record : history) {
        if (record.completed && record.timestamp >= midnight)
            each(record);
    }
}

} // namespace

int minutesToday(const QList<SessionRecord> &history, const QDate &today)
{
    saturating::Total<int> minutes;
    forCompletedToday(history, today, [&](const SessionRecord &record) { minutes += record.durationMinutes; });
    return minutes.value();
}

int sessionsToday(const QList<SessionRecord> &history, const QDate &today)
{
    int sessions = 0;
    forCompletedToday(history, today, [&](const SessionRecord &) { ++sessions; });
    return sessions;
}

std::array<int, 7> minutesLast7Days(
    const QList<SessionRecord> &history, const QDate &today, const std::optional<Json> &weeklyProgress)
{
    return raisedToServerDays(historyMinutesLast7Days(history, today), weeklyProgress);
}

std::array<int, 7> historyMinutesLast7Days(const QList<SessionRecord> &history, const QDate &today)
{
    std::array<saturating::Total<int>, 7> totals;
    for (const SessionRecord &record : history) {
        if (!record.completed)
            continue;
        // Calendar days: dividing by 24 hours misplaces a day's minutes after a daylight-saving change.
        const qint64 daysAgo = localDate(record.timestamp).daysTo(today);
        // Slot 6 is today and slot 0 is six days ago, so yesterday goes to 6 - 1 = 5. A record
        // dated after today gives a negative number and is left out.
        if (daysAgo >= 0 && daysAgo <= 6)
            totals[std::size_t(6 - daysAgo)] += record.durationMinutes;
    }
    std::array<int, 7> minutes{};
    for (std::size_t day = 0; day < minutes.size(); ++day)
        minutes[day] = totals[day].value();
    return minutes;
}

std::array<int, 7> raisedToServerDays(std::array<int, 7> minutes, const std::optional<Json> &weeklyProgress)
{
    const Json *server = weeklyProgress ? json::member(*weeklyProgress, "dailyMinutes") : nullptr;
    // A list of another length cannot be matched to the days, so it is ignored as a whole.
    if (server && server->is_array() && server->size() == minutes.size()) {
        for (std::size_t day = 0; day < minutes.size(); ++day) {
            // An entry that cannot be read leaves its day alone. Otherwise the larger figure wins:
            // 40 here against 25 there stays 40, against 60 it becomes 60.
            if (const std::optional<int> value = record::truncatedInt((*server)[day]))
                minutes[day] = std::max(minutes[day], *value);
        }
    }
    return minutes;
}

QSet<QDate> activeDays(const ProgressStats &stats, const QList<CognitiveGameResult> &results)
{
    QSet<QDate> days;
    for (const SessionRecord &record : stats.sessionHistory) {
        if (record.completed)
            days.insert(localDate(record.timestamp));
    }
    for (const CognitiveGameResult &result : results)
        days.insert(result.completedAt.toDateTime().date());
    for (const QString &key : stats.activeDayKeys) {
        // A key that does not parse is skipped.
        if (const std::optional<QDate> date = parseDayKey(key))
            days.insert(*date);
    }
    return days;
}

int displayStreakDays(int streakDays, bool activeToday)
{
    if (streakDays != 0)
        return streakDays;
    return activeToday ? 1 : 0;
}

int bestStreakDays(const QSet<QDate> &days, int displayStreak)
{
    QList<QDate> sorted(days.cbegin(), days.cend());
    std::sort(sorted.begin(), sorted.end());
    int best = 0;
    int run = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        // The dates are sorted and unique, so a run goes on only at a step of exactly one day: the
        // 1st, 2nd, 3rd and 5th give runs of 1, 2, 3 and 1, and a best of 3.
        run = i > 0 && sorted[i - 1].addDays(1) == sorted[i] ? run + 1 : 1;
        best = std::max(best, run);
    }
    return std::max(best, displayStreak);
}

std::array<bool, 7> weekActivity(const QSet<QDate> &days, const QDate &today)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday moves by 1 - 3 = -2 days, a
    // Sunday by -6.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    std::array<bool, 7> week{};
    for (int i = 0; i < 7; ++i)
        week[std::size_t(i)] = days.contains(monday.addDays(i));
    return week;
}

} // namespace progress_statistics
