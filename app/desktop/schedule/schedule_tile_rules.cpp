/*
 * Decides what a tile says about its schedule, in which order the tiles stand and which actions
 * its menu offers. The functions work only from the schedule and the moment passed in and keep no
 * state, so one refresh should give them all the same now to have text, order and menu agree. The
 * status text and the sort key test the same things in the same order: disabled, running, next
 * run, none.
 */
#include "desktop/schedule/schedule_tile_rules.h"

#include "desktop/schedule/desk_schedule_texts.h"
#include "models/next_vorez_labels.h"
#include "models/vorez_schedule.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The keys share one scale with milliseconds since 1970. Present-day times are near 2^41, far
// below 2^51, so the order is running (0), next runs by time, enabled without a next run, and
// disabled last.
constexpr qint64 disabledSortKey = qint64(1) << 52;
constexpr qint64 noNextRunSortKey = qint64(1) << 51;
constexpr qint64 tileDayMs = 24LL * 60 * 60 * 1000;

qint64 tileSortKey(const VorezSchedule &schedule, const QDateTime &now)
{
    if (!schedule.isEnabled)
        return disabledSortKey;
    if (schedule.activeWindowStart(now))
        return 0;
    const std::optional<QDateTime> next = schedule.nextRun(now);
    return next ? next->toMSecsSinceEpoch() : noNextRunSortKey;
}

} // namespace

ScheduleTileStatus ScheduleTileRules::status(const VorezSchedule &schedule, const QDateTime &now)
{
    using Tone = ScheduleTileStatus::Tone;
    const bool once = schedule.repeat == ScheduleRepeat::once;
    // Tested before the running window, so a disabled schedule does not read as running even
    // within its hours. "Done" needs a one-time schedule that has fired; one switched off before
    // that reads "Off".
    if (!schedule.isEnabled)
        return {once && schedule.lastFiredAt ? u"Done"_s : u"Off"_s, Tone::muted};
    if (schedule.activeWindowStart(now))
        return {u"Running now \u00b7 until "_s + VorezSchedule::formatTime(schedule.end), Tone::running};
    const std::optional<QDateTime> next = schedule.nextRun(now);
    if (!next) {
        // A skipped once date still lies ahead: nothing has passed, it just will not run.
        if (schedule.isSkippedOnceAhead(now))
            return {u"Skipped"_s, Tone::muted};
        return {once ? u"Date has passed"_s : u"No days selected"_s, Tone::warning};
    }
    QString day = NextVorezLabels::dayLabel(*next, now);
    // Only these two are lowered to fit after "Next"; other labels keep their capitals.
    if (day == u"Today"_s || day == u"Tomorrow"_s)
        day = day.toLower();
    QString text = u"Next "_s + day;
    // The relative part is added only under 24 hours: a run 23 hours ahead gets it, one exactly 24
    // hours ahead does not.
    if (now.msecsTo(*next) < tileDayMs)
        text += u" \u00b7 "_s + NextVorezLabels::relativeLabel(*next, now);
    if (schedule.skippedFireAt)
        text += u" \u00b7 one skipped"_s;
    return {text, Tone::muted};
}

QList<VorezSchedule> ScheduleTileRules::sorted(const QList<VorezSchedule> &schedules, const QDateTime &now)
{
    // Key and lowered name are computed once per schedule, not at every comparison of the sort.
    struct Keyed
    {
        qint64 key;
        QString name;
        VorezSchedule schedule;
    };
    QList<Keyed> keyed;
    keyed.reserve(schedules.size());
    for (const VorezSchedule &schedule : schedules)
        keyed.append({tileSortKey(schedule, now), schedule.name.toLower(), schedule});
    // Two running schedules both have key 0 and are ordered by name, ignoring case. If the names
    // match as well, the stable sort keeps their given order, so tiles do not swap places between
    // refreshes.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.key != b.key)
            return a.key < b.key;
        return a.name < b.name;
    });
    QList<VorezSchedule> out;
    out.reserve(keyed.size());
    for (Keyed &entry : keyed)
        out.append(std::move(entry.schedule));
    return out;
}

QList<ScheduleAction> ScheduleTileRules::menuActions(const VorezSchedule &schedule, const QDateTime &now)
{
    QList<ScheduleAction> actions;
    // Skip requires that nothing is skipped yet and unskip that something is, so the menu does not
    // show both. Unskip does not depend on the enabled state and stays available on a disabled
    // schedule.
    if (schedule.isEnabled && !schedule.skippedFireAt && schedule.nextRun(now))
        actions.append(ScheduleAction::skip);
    if (schedule.skippedFireAt)
        actions.append(ScheduleAction::unskip);
    actions.append({ScheduleAction::edit, ScheduleAction::saveTemplate, ScheduleAction::remove});
    return actions;
}

QString ScheduleTileRules::actionLabel(ScheduleAction action)
{
    switch (action) {
    case ScheduleAction::skip:
        return u"Skip next"_s;
    case ScheduleAction::unskip:
        return u"Undo skip"_s;
    case ScheduleAction::edit:
        return u"Edit"_s;
    case ScheduleAction::saveTemplate:
        return u"Save as template"_s;
    case ScheduleAction::remove:
        break;
    }
    return u"Delete"_s;
}
