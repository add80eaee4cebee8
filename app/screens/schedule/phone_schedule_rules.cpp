/*
 * Works out the wording and order of schedules for a moment the caller passes in, so the results
 * don't depend on reading a clock here. status() describes one schedule by the first case that
 * fits, sorted() orders a list by next run, and tabSubtitle() sums the list up in one line.
 */
#include "screens/schedule/phone_schedule_rules.h"

#include "models/next_vorez_labels.h"
#include "models/vorez_schedule.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

ScheduleTileStatus PhoneScheduleRules::status(const VorezSchedule &schedule, const QDateTime &now)
{
    using Tone = ScheduleTileStatus::Tone;
    const bool once = schedule.repeat == ScheduleRepeat::once;
    // Being off outranks every other case. Only a once schedule that has already fired reads as
    // done; a repeating one reads as off even after it has fired.
    if (!schedule.isEnabled)
        return {once && schedule.lastFiredAt ? u"Done"_s : u"Off"_s, Tone::muted};
    // Tested before the next run, so a session under way isn't described by the one that follows
    // it.
    if (schedule.activeWindowStart(now))
        return {u"Running now \u2022 until "_s + VorezSchedule::formatTime(schedule.end), Tone::running};
    const std::optional<QDateTime> next = schedule.nextRun(now);
    if (!next) {
        // A skipped once date still lies ahead: nothing has passed, it just will not run.
        if (schedule.isSkippedOnceAhead(now))
            return {u"Skipped"_s, Tone::muted};
        return {once ? u"Date has passed"_s : u"No days selected"_s, Tone::warning};
    }
    QString text = u"Next "_s + NextVorezLabels::dayLabel(*next, now) + u" \u2022 "_s
        + NextVorezLabels::relativeLabel(*next, now);
    if (schedule.skippedFireAt)
        text += u" \u2022 one skipped"_s;
    return {text, Tone::muted};
}

QList<VorezSchedule> PhoneScheduleRules::sorted(const QList<VorezSchedule> &schedules, const QDateTime &now)
{
    QList<std::pair<qint64, VorezSchedule>> keyed;
    for (const VorezSchedule &schedule : schedules) {
        const std::optional<QDateTime> next = schedule.nextRun(now);
        // The next run is worked out once per schedule, not at every comparison. The largest
        // number stands for no next run and puts those last, and the stable sort keeps the given
        // order among equals.
        keyed.append({next ? next->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max(), schedule});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<VorezSchedule> out;
    for (auto &entry : keyed)
        out.append(std::move(entry.second));
    return out;
}

QString PhoneScheduleRules::tabSubtitle(const QList<VorezSchedule> &schedules, const std::optional<VorezSchedule> &next,
    const std::optional<QDateTime> &nextRun, const QDateTime &now)
{
    // Both are needed: the name and start time come from the schedule, the day from its run.
    if (next && nextRun) {
        return u"Next: "_s + next->name + u" \u2022 "_s + NextVorezLabels::dayLabel(*nextRun, now) + u' '
            + VorezSchedule::formatTime(next->start);
    }
    const bool anyOn = std::any_of(
        schedules.begin(), schedules.end(), [](const VorezSchedule &schedule) { return schedule.isEnabled; });
    // "All off" only when none is on: some may be on without a next run (a passed date).
    if (!schedules.isEmpty() && !anyOn)
        return u"All %1 off \u2022 tap to turn one on"_s.arg(schedules.size());
    return u"Sessions that start by themselves"_s;
}
