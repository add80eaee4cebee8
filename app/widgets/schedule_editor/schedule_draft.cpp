/*
 * Carries a schedule through editing: from copies the editable values out of a record, validate
 * names the first problem, and applyTo lays the values back over a base record. The remaining
 * methods word the duration and the date for display. Nothing here changes the draft itself, so
 * they can be called at each redraw.
 */
#include "widgets/schedule_editor/schedule_draft.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

ScheduleDraft ScheduleDraft::from(const VorezSchedule &schedule)
{
    ScheduleDraft draft;
    draft.name = schedule.name;
    draft.iconKey = schedule.iconKey;
    draft.start = schedule.start;
    draft.end = schedule.end;
    draft.repeat = schedule.repeat;
    draft.customDays = schedule.customDays;
    if (schedule.onceDate)
        draft.onceDate = schedule.onceDate->date();
    draft.useDistractionList = schedule.useDistractionList;
    draft.packages = schedule.blockedPackages;
    draft.mode = schedule.mode;
    draft.phoneOnly = schedule.phoneOnly;
    draft.learningTopic = schedule.learningTopic;
    draft.remindBefore = schedule.remindBefore;
    return draft;
}

// The checks run top to bottom and stop at the first failure. Days matter only for a custom repeat
// and the date only for a single run, so leftovers of another repeat kind do not block saving.
std::optional<QString> ScheduleDraft::validate(const QDateTime &now) const
{
    if (name.trimmed().isEmpty())
        return u"Give the schedule a name."_s;
    if (emptyWindow())
        return u"Start and end cannot be the same time."_s;
    if (repeat == ScheduleRepeat::custom
        && std::none_of(customDays.begin(), customDays.end(), [](bool on) { return on; }))
        return u"Pick at least one day."_s;
    if (repeat == ScheduleRepeat::once) {
        if (!onceDate)
            return u"Pick a date."_s;
        // Through localDateTime: a start inside a spring-forward gap is still a real instant.
        if (VorezSchedule::localDateTime(*onceDate, start).toMSecsSinceEpoch() <= now.toMSecsSinceEpoch())
            return u"That date and time have already passed."_s;
    }
    // A phone-only schedule needs no app choice.
    if (!phoneOnly && !useDistractionList && packages.isEmpty())
        return u"Choose at least one app, or use your distraction list."_s;
    return std::nullopt;
}

VorezSchedule ScheduleDraft::applyTo(const VorezSchedule &base, bool enabled) const
{
    VorezSchedule out = base;
    out.name = name.trimmed();
    out.iconKey = iconKey;
    out.start = start;
    out.end = end;
    out.repeat = repeat;
    out.customDays = customDays;
    // The date is stored as local midnight, since the start time has its own field; with another
    // repeat kind it is cleared.
    out.onceDate = repeat == ScheduleRepeat::once && onceDate
        ? std::optional<QDateTime>(VorezSchedule::localDateTime(*onceDate, QTime(0, 0)))
        : std::nullopt;
    out.useDistractionList = useDistractionList;
    // Apps chosen by hand are left out of the record when the distraction list is used, but the
    // draft keeps them.
    out.blockedPackages = useDistractionList ? QStringList() : packages;
    out.mode = phoneOnly ? VorezMode::force : mode;
    out.learningTopic = learningTopic;
    out.remindBefore = remindBefore;
    out.isEnabled = enabled;
    return out;
}

// An end at or before the start counts as the next day: 22:00 to 07:00 is 420 - 1320 = -900, plus
// 1440 gives 540. Equal times give 1440, so durationLine tests for an empty window first.
int ScheduleDraft::durationMinutes() const
{
    const int minutes = VorezSchedule::minutesOf(end) - VorezSchedule::minutesOf(start);
    return minutes <= 0 ? minutes + 1440 : minutes;
}

QString ScheduleDraft::durationLine() const
{
    if (emptyWindow())
        return u"Start and end cannot be the same time. Pick a different end time."_s;
    const int minutes = durationMinutes();
    QString line = minutes >= 60 ? QString::number(minutes / 60) + u"h "_s : QString();
    line += QString::number(minutes % 60) + u"m locked"_s;
    if (VorezSchedule::minutesOf(start) >= VorezSchedule::minutesOf(end))
        line += u" \u2022 ends the next day"_s;
    return line;
}

QString ScheduleDraft::onceDateLabel() const
{
    if (!onceDate)
        return u"Pick a date"_s;
    static const std::array<QString, 7> draftWeekdays{
        u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s};
    // Qt numbers Monday as 1 and Sunday as 7, hence the shift to an index from 0.
    return draftWeekdays.at(std::size_t(onceDate->dayOfWeek() - 1))
        + u", %1/%2/%3"_s.arg(onceDate->day()).arg(onceDate->month()).arg(onceDate->year());
}
