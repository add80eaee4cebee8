/*
 * Holds the rules of a daily window: its record form, its occurrences and its labels. For a
 * repeating schedule the occurrences are worked out date by date: runsOn decides whether the date
 * counts, startOn turns it into an instant, and isSkipped compares that instant with the single
 * skip mark. The searches for the next run, for the coming runs and for the running window share
 * these steps, so a change to one of them affects all three. Nothing is cached; each call computes
 * from the fields.
 */
#include "vorez_schedule.h"

#include "data/schedule_icons.h"
#include "models/instant_text.h"
#include "models/schedule_json_reader.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The date of from and the 14 following: the occurrence after a skipped weekly one is always in reach.
constexpr int nextRunScanDates = 15;
// Today and the 14 dates after it, because 14 days from now can end on the 15th date. On a Monday
// at 10:00, the run on the Monday two weeks later at 09:00 is still within the horizon.
constexpr int occurrenceScanDates = 15;
constexpr qint64 occurrenceHorizonSeconds = 14 * 24 * 60 * 60;

// Stored local text; a time inside a spring-forward gap reads as the instant the gap ends.
std::optional<QDateTime> readLocalText(const QString &text)
{
    const std::optional<QDateTime> parsed = parseInstantText(text);
    // Unreadable text stays without a value and a valid time is passed on as it is. Only a time
    // that parsed but does not exist locally goes on to be moved.
    if (!parsed || parsed->isValid())
        return parsed;
    return VorezSchedule::localDateTime(parsed->date(), parsed->time());
}

Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(json::str(*text)) : Json(nullptr);
}

Json optionalNumber(const std::optional<qint64> &number)
{
    return number ? Json(*number) : Json(nullptr);
}

} // namespace

std::optional<VorezSchedule> VorezSchedule::fromJson(const Json &map)
{
    ScheduleJsonReader reader(map);
    const std::optional<QString> id = reader.text("id");
    VorezSchedule schedule;
    schedule.name = reader.text("name").value_or(u"Vorez"_s);
    std::optional<QString> icon = reader.text("iconKey");
    // The "emoji" key is read only when "iconKey" gives nothing; normalize then settles the stored
    // key, also when both are absent.
    if (!icon)
        icon = reader.text("emoji");
    schedule.iconKey = ScheduleIcons::normalize(icon);
    // Minutes since midnight: the defaults 540 and 660 are 09:00 and 11:00.
    schedule.start = minutesToTime(reader.number("startMinutes").value_or(540));
    schedule.end = minutesToTime(reader.number("endMinutes").value_or(660));
    // Text that names no repeat rule reads as weekdays and does not reject the entry.
    if (const auto repeat = reader.text("repeat"))
        schedule.repeat = enumFromName<ScheduleRepeat>(json::str(*repeat)).value_or(ScheduleRepeat::weekdays);
    schedule.customDays = reader.days("customDays").value_or(allDays);
    if (const auto onceDate = reader.text("onceDate"))
        schedule.onceDate = readLocalText(*onceDate);
    schedule.useDistractionList = reader.flag("useDistractionList").value_or(true);
    schedule.blockedPackages = reader.texts("blockedPackages").value_or(QStringList());
    // An unknown mode name becomes force, the mode that does not allow ending early.
    if (const auto mode = reader.text("mode"))
        schedule.mode = enumFromName<VorezMode>(json::str(*mode)).value_or(VorezMode::force);
    schedule.phoneOnly = reader.flag("phoneOnly").value_or(false);
    schedule.learningTopic = reader.text("learningTopic");
    schedule.remindBefore = reader.flag("remindBefore").value_or(true);
    schedule.isEnabled = reader.flag("isEnabled").value_or(true);
    schedule.templateId = reader.text("templateId");
    schedule.skippedFireAt = reader.number("skippedFireAt");
    schedule.lastFiredAt = reader.number("lastFiredAt");
    // Without usable text createdAt keeps the moment this object was built. Two reads of such an
    // entry can then compare unequal, since operator== covers this field.
    if (const auto createdAt = reader.text("createdAt"))
        schedule.createdAt = readLocalText(*createdAt).value_or(schedule.createdAt);
    // Checked after the last key is read, so a value of the wrong kind under any of them rejects
    // the whole entry. An absent key does not, except for the id.
    if (!id || !reader.readable())
        return std::nullopt;
    schedule.id = *id;
    return schedule;
}

Json VorezSchedule::toJson() const
{
    Json days = Json::array();
    for (bool day : customDays)
        days.push_back(day);
    // Each element is a pair that begins with a text key, which is what makes the list build a
    // JSON object and not an array.
    return Json{
        {"id", json::str(id)},
        {"name", json::str(name)},
        {"iconKey", json::str(iconKey)},
        {"startMinutes", minutesOf(start)},
        {"endMinutes", minutesOf(end)},
        {"repeat", enumToJson(repeat)},
        {"customDays", days},
        {"onceDate", onceDate ? Json(json::str(toInstantText(*onceDate))) : Json(nullptr)},
        {"useDistractionList", useDistractionList},
        {"blockedPackages", json::fromStringList(blockedPackages)},
        {"mode", enumToJson(mode)},
        {"phoneOnly", phoneOnly},
        {"learningTopic", optionalText(learningTopic)},
        {"remindBefore", remindBefore},
        {"isEnabled", isEnabled},
        {"templateId", optionalText(templateId)},
        {"skippedFireAt", optionalNumber(skippedFireAt)},
        {"lastFiredAt", optionalNumber(lastFiredAt)},
        {"createdAt", json::str(toInstantText(createdAt))},
    };
}

int VorezSchedule::durationMinutes() const
{
    const int minutes = minutesOf(end) - minutesOf(start);
    // From 22:00 to 06:00 the difference is 360 - 1320 = -960, and adding 1440 gives 480 minutes.
    return minutes <= 0 ? minutes + 1440 : minutes;
}

bool VorezSchedule::crossesMidnight() const
{
    // Equal times count as crossing, in step with the full day durationMinutes gives them. An end
    // at 00:00 counts too.
    return minutesOf(start) >= minutesOf(end);
}

VorezSchedule::DayFlags VorezSchedule::activeDays() const
{
    switch (repeat) {
    case ScheduleRepeat::weekdays:
        return {true, true, true, true, true, false, false};
    case ScheduleRepeat::weekends:
        return {false, false, false, false, false, true, true};
    case ScheduleRepeat::custom:
        return customDays;
    case ScheduleRepeat::daily:
    case ScheduleRepeat::once:
        break;
    }
    // Shared by daily and once. For a once schedule this says nothing about its date: runsOn
    // answers from onceDate before it would ask here.
    return allDays;
}

QChar VorezSchedule::icon() const
{
    return ScheduleIcons::of(iconKey);
}

bool VorezSchedule::runsOn(const QDate &day) const
{
    if (repeat == ScheduleRepeat::once)
        return onceDate && onceDate->date() == day;
    // Qt numbers the days from 1 for Monday to 7 for Sunday, so the index is one less. The date
    // must be valid, since an invalid one reports day 0.
    return activeDays()[std::size_t(day.dayOfWeek() - 1)];
}

QDateTime VorezSchedule::startOn(const QDate &day) const
{
    return localDateTime(day, start);
}

std::optional<QDateTime> VorezSchedule::nextRun() const
{
    return nextRun(Clock::now());
}

std::optional<QDateTime> VorezSchedule::nextRun(const QDateTime &from) const
{
    // Comparing epoch milliseconds makes the result independent of the time zone from is given in.
    const qint64 fromMs = from.toMSecsSinceEpoch();
    if (repeat == ScheduleRepeat::once) {
        if (!onceDate)
            return std::nullopt;
        // The clock time stored in onceDate is ignored; the start field supplies it, so an edited
        // start moves the run.
        const QDateTime onceStart = startOn(onceDate->date());
        if (!isSkipped(onceStart) && onceStart.toMSecsSinceEpoch() > fromMs)
            return onceStart;
        return std::nullopt;
    }
    const DayFlags days = activeDays();
    // Happens for a custom rule with no day chosen, where the scan could find nothing.
    if (std::none_of(days.begin(), days.end(), [](bool day) { return day; }))
        return std::nullopt;
    // The scan counts local dates, and from may lie on another date in its own zone.
    const QDate first = from.toLocalTime().date();
    for (int offset = 0; offset < nextRunScanDates; ++offset) {
        const QDate day = first.addDays(offset);
        if (!runsOn(day))
            continue;
        const QDateTime candidate = startOn(day);
        // A passed or skipped start does not end the search. For a Mondays-only schedule at 09:00,
        // asked on Monday at 10:00 with the next Monday skipped, offsets 0 and 7 are turned down
        // and offset 14 is returned, the last date in reach.
        if (!isSkipped(candidate) && candidate.toMSecsSinceEpoch() > fromMs)
            return candidate;
    }
    return std::nullopt;
}

QList<QDateTime> VorezSchedule::occurrencesWithin() const
{
    // The clock is read once, so the first date, the lower bound and the horizon all belong to the
    // same instant.
    const QDateTime now = Clock::now();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 horizonMs = now.addSecs(occurrenceHorizonSeconds).toMSecsSinceEpoch();
    QList<QDateTime> out;
    if (repeat == ScheduleRepeat::once) {
        // A once schedule has at most one run, and nextRun already drops a skipped or passed one;
        // only the horizon is left to check.
        const std::optional<QDateTime> next = nextRun(now);
        if (next && next->toMSecsSinceEpoch() <= horizonMs)
            out.append(*next);
        return out;
    }
    const DayFlags days = activeDays();
    if (std::none_of(days.begin(), days.end(), [](bool day) { return day; }))
        return out;
    for (int offset = 0; offset < occurrenceScanDates; ++offset) {
        const QDate day = now.date().addDays(offset);
        if (!runsOn(day))
            continue;
        const QDateTime candidate = startOn(day);
        const qint64 candidateMs = candidate.toMSecsSinceEpoch();
        // The first and last dates are only partly inside the range, so both bounds are tested. On
        // a Monday at 10:00, a start at 09:00 that day and one at 11:00 two weeks later are both
        // left out.
        if (!isSkipped(candidate) && candidateMs > nowMs && candidateMs <= horizonMs)
            out.append(candidate);
    }
    return out;
}

std::optional<QDateTime> VorezSchedule::activeWindowStart(const QDateTime &now) const
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const QDate today = now.toLocalTime().date();
    // Yesterday first: that is where an overnight window that is still running began.
    for (const QDate &day : {today.addDays(-1), today}) {
        if (!runsOn(day))
            continue;
        const QDateTime windowStart = startOn(day);
        if (isSkipped(windowStart))
            continue;
        // The start is inclusive and the end exclusive. With 22:00 to 06:00 on Mondays, Tuesday
        // 01:00 finds Monday's window. With 09:00 to 09:00 every day, at 09:00 sharp yesterday's
        // window is over and today's start is returned.
        if (windowStart.toMSecsSinceEpoch() <= nowMs && nowMs < endFor(windowStart).toMSecsSinceEpoch())
            return windowStart;
    }
    return std::nullopt;
}

bool VorezSchedule::isSkippedOnceAhead() const
{
    return isSkippedOnceAhead(Clock::now());
}

bool VorezSchedule::isSkippedOnceAhead(const QDateTime &from) const
{
    if (repeat != ScheduleRepeat::once || !onceDate)
        return false;
    const QDateTime onceStart = startOn(onceDate->date());
    // Strictly later than from, the same bound as in nextRun, so at the start instant itself the
    // run no longer counts as ahead.
    return isSkipped(onceStart) && onceStart.toMSecsSinceEpoch() > from.toMSecsSinceEpoch();
}

bool VorezSchedule::isSkipped(const QDateTime &start) const
{
    // The match is exact to the millisecond, so the mark must hold the instant startOn gives for
    // that date. Once start is edited, an old mark no longer matches that date's run.
    return skippedFireAt && *skippedFireAt == start.toMSecsSinceEpoch();
}

QDateTime VorezSchedule::endFor(const QDateTime &windowStart) const
{
    return windowStart.addSecs(qint64(durationMinutes()) * 60);
}

QString VorezSchedule::formatTime(const QTime &time)
{
    // Hours 0 and 12 both leave remainder 0 and are shown as 12: 00:05 becomes "12:05 AM" and
    // 12:00 becomes "12:00 PM", while 15:00 becomes "3:00 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour) + u':' + QStringLiteral("%1").arg(time.minute(), 2, 10, QChar(u'0'))
        + (time.hour() < 12 ? u" AM"_s : u" PM"_s);
}

QString VorezSchedule::timeRangeLabel() const
{
    return formatTime(start) + u" \u2013 "_s + formatTime(end);
}

QString VorezSchedule::daysLabel() const
{
    switch (repeat) {
    case ScheduleRepeat::daily:
        return u"Every day"_s;
    case ScheduleRepeat::weekdays:
        return u"Weekdays"_s;
    case ScheduleRepeat::weekends:
        return u"Weekends"_s;
    case ScheduleRepeat::custom:
        break;
    case ScheduleRepeat::once:
        if (!onceDate)
            return u"Once"_s;
        // Day, month and year in that order, without leading zeros.
        return u"Once \u2022 %1/%2/%3"_s.arg(onceDate->date().day())
            .arg(onceDate->date().month())
            .arg(onceDate->date().year());
    }
    // The order must stay that of customDays, Monday first, as one index serves both.
    static const std::array<QString, 7> shortNames{
        u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s};
    QStringList chosen;
    for (std::size_t i = 0; i < shortNames.size(); ++i) {
        if (customDays[i])
            chosen.append(shortNames[i]);
    }
    // Seven chosen days read the same as the daily rule.
    if (chosen.size() == 7)
        return u"Every day"_s;
    if (chosen.isEmpty())
        return u"No days"_s;
    return chosen.join(u' ');
}

QTime VorezSchedule::minutesToTime(qint64 minutes)
{
    // A C++ remainder keeps the sign of its left side. Adding 24 or 60 and taking the remainder
    // again keeps both parts in the range QTime accepts.
    const qint64 hour = ((minutes / 60) % 24 + 24) % 24;
    const qint64 minute = (minutes % 60 + 60) % 60;
    return QTime(int(hour), int(minute));
}

QDateTime VorezSchedule::localDateTime(const QDate &date, const QTime &time)
{
    const QDateTime direct(date, time);
    if (direct.isValid())
        return direct;
    // Inside a spring-forward gap Qt gives an invalid value: the first valid minute after the
    // requested one is the instant the gap ends. Gaps last an hour or so; a whole skipped date
    // is the longest known.
    const int minuteOfDay = minutesOf(time);
    // The minute count runs on past midnight: 23:30 plus 30 steps is 1440, which is 00:00 on the
    // next date. For 02:30 in a gap that ends at 03:00, step 30 is the first valid one. The bound
    // of two days covers a skipped whole date.
    for (int step = 1; step <= 2 * 1440; ++step) {
        const int minute = minuteOfDay + step;
        const QDateTime candidate(date.addDays(minute / 1440), minutesToTime(minute % 1440));
        if (candidate.isValid())
            return candidate;
    }
    // Last resort when the scan finds no valid minute: the values are read as UTC, which has no
    // gaps, and then converted.
    return QDateTime(date, time, Qt::UTC).toLocalTime();
}
