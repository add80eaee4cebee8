/*
 * Builds the English texts of the schedule page from schedules, grid segments and dates. Short
 * times pass through dayMinutes, which wraps them into one day before clockPart and suffixOf
 * format them. Block texts depend on the segment's flags, while the subtitles choose a whole
 * sentence by count or setting. Everything is computed from the arguments and nothing is cached.
 */
#include "desktop/schedule/desk_schedule_texts.h"

#include "desktop/schedule/desk_schedule_geometry.h"
#include "models/daily_budget.h"
#include "models/vorez_schedule.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 7> scheduleWeekdayNames{
    u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s, u"Sunday"_s};
const std::array<QString, 12> scheduleMonthNames{u"January"_s, u"February"_s, u"March"_s, u"April"_s, u"May"_s,
    u"June"_s, u"July"_s, u"August"_s, u"September"_s, u"October"_s, u"November"_s, u"December"_s};

// Wraps minutes that run past midnight, or below it: 1440 becomes 0, 1500 becomes 60 and -30
// becomes 1410.
int dayMinutes(int minutes)
{
    return ((minutes % 1440) + 1440) % 1440;
}

// The clock hour and, unless whole, the minutes: "9", "9:05".
QString clockPart(int minutes)
{
    // Hours 0 and 12 both read 12. 785 minutes is hour 13, minute 5, so it gives "1:05".
    const int hour = minutes / 60 % 12 == 0 ? 12 : minutes / 60 % 12;
    const int minute = minutes % 60;
    return minute == 0 ? QString::number(hour) : u"%1:%2"_s.arg(hour).arg(minute, 2, 10, QChar(u'0'));
}

// Needs minutes already wrapped into one day: 1440 would read as PM, though midnight is AM.
QString suffixOf(int minutes)
{
    return minutes / 60 > 11 ? u"PM"_s : u"AM"_s;
}

} // namespace

QString DeskScheduleTexts::weekdayName(const QDate &date)
{
    // Qt numbers weekdays from 1 for Monday. The date must be valid: an invalid one has weekday 0,
    // and at() throws on the index that results.
    return scheduleWeekdayNames.at(std::size_t(date.dayOfWeek() - 1));
}

QString DeskScheduleTexts::shortWeekday(const QDate &date)
{
    return weekdayName(date).left(3);
}

QString DeskScheduleTexts::monthName(const QDate &date)
{
    return scheduleMonthNames.at(std::size_t(date.month() - 1));
}

QString DeskScheduleTexts::shortTime(int minutes)
{
    const int m = dayMinutes(minutes);
    return clockPart(m) + u' ' + suffixOf(m);
}

QString DeskScheduleTexts::shortRange(int startMinutes, int endMinutes)
{
    const int a = dayMinutes(startMinutes);
    const int b = dayMinutes(endMinutes);
    // Compares the wrapped values, so a window from 1320 to 1440 ends at 0, in the other half, and
    // reads "10 PM – 12 AM".
    const bool sameHalf = (a < 720) == (b < 720);
    return (sameHalf ? clockPart(a) : shortTime(a)) + u" \u2013 "_s + shortTime(b);
}

QString DeskScheduleTexts::nameOf(const VorezSchedule &schedule)
{
    const QString name = schedule.name.trimmed();
    return name.isEmpty() ? u"Vorez"_s : name;
}

QString DeskScheduleTexts::occurrenceLabel(const VorezSchedule &schedule, const QDateTime &start)
{
    const QDateTime end = schedule.endFor(start);
    QString span = weekdayName(start.date()) + u' ' + VorezSchedule::formatTime(start.time()) + u" to "_s;
    // The end's weekday is named just when it differs: "Friday 10:00 PM to Saturday 6:00 AM".
    if (end.date() != start.date())
        span += weekdayName(end.date()) + u' ';
    span += VorezSchedule::formatTime(end.time());
    // Skipped is tested before enabled, so a skipped occurrence of a disabled schedule reads
    // "skipped". blockTitle keeps the same order.
    const QString state = schedule.isSkipped(start) ? u"skipped"_s : schedule.isEnabled ? u"on"_s : u"off"_s;
    return nameOf(schedule) + u", "_s + span + u", "_s + state;
}

QString DeskScheduleTexts::blockTitle(const DeskScheduleSegment &segment)
{
    if (segment.on())
        return nameOf(segment.schedule);
    return nameOf(segment.schedule) + u" \u00b7 "_s + (segment.skipped() ? u"skipped"_s : u"off"_s);
}

QString DeskScheduleTexts::blockTimes(const DeskScheduleSegment &segment)
{
    // Times come from the schedule, not from the segment's minutes, which may be cut at midnight
    // or at the first visible hour. The two pieces of a window from 10 PM to 7 AM read "to 7 AM"
    // and "until 7 AM".
    const int end = VorezSchedule::minutesOf(segment.schedule.end);
    if (segment.isContinuation)
        return u"until "_s + shortTime(end);
    if (segment.crossesMidnight)
        return u"to "_s + shortTime(end);
    const int start = VorezSchedule::minutesOf(segment.schedule.start);
    // The end is start plus duration, so a window that stops exactly at midnight, which does not
    // count as crossing, comes here with 1440.
    return shortRange(start, start + segment.schedule.durationMinutes());
}

QString DeskScheduleTexts::weekTitle(const QDate &weekStart)
{
    const QDate end = weekStart.addDays(6);
    const QString endText = u"%1 %2 %3"_s.arg(end.day()).arg(monthName(end)).arg(end.year());
    QString startText = QString::number(weekStart.day());
    // The year is tested first because a week across New Year changes month too, and there the
    // start needs its own year. A week within one year names the start's month just when it
    // differs: "30 June – 6 July 2025".
    if (weekStart.year() != end.year())
        startText += u' ' + monthName(weekStart) + u' ' + QString::number(weekStart.year());
    else if (weekStart.month() != end.month())
        startText += u' ' + monthName(weekStart);
    return startText + u" \u2013 "_s + endText;
}

QString DeskScheduleTexts::weekLabel(const QDate &weekStart)
{
    return u"Week of %1 %2"_s.arg(weekStart.day()).arg(monthName(weekStart));
}

QString DeskScheduleTexts::dayLabel(const QDate &date, bool today)
{
    return u"%1 %2 %3"_s.arg(weekdayName(date)).arg(date.day()).arg(monthName(date)) + (today ? u", today"_s : u""_s);
}

QString DeskScheduleTexts::pageSubtitle(const QList<VorezSchedule> &schedules)
{
    if (schedules.isEmpty())
        return u"Sessions that start on their own, like an alarm."_s;
    if (schedules.size() == 1) {
        return u"Sessions start on their own. Your schedule is "_s + (schedules.first().isEnabled ? u"on"_s : u"off"_s)
            + u'.';
    }
    const auto on = std::count_if(
        schedules.begin(), schedules.end(), [](const VorezSchedule &schedule) { return schedule.isEnabled; });
    return u"Sessions start on their own. %1 of %2 schedules are on."_s.arg(on).arg(schedules.size());
}

// programNoun must be a plural whose singular is one letter shorter, since the count of one drops
// its last letter: "apps" becomes "app".
QString DeskScheduleTexts::pauseSubtitle(int gatedCount, const QString &programNoun)
{
    if (gatedCount == 0)
        return u"Stellwick asks first before "_s + programNoun + u" you pick open, even with no session"_s;
    if (gatedCount == 1)
        return u"1 "_s + programNoun.chopped(1) + u" ask first before opening"_s;
    return u"%1 %2 ask first before opening"_s.arg(gatedCount).arg(programNoun);
}

QString DeskScheduleTexts::dailyLimitSubtitle(bool enabled, int limitMinutes, const QString &programNoun)
{
    // limitMinutes is not read while the limit is off, so it may hold anything then.
    if (!enabled)
        return u"One time limit for your whole computer"_s;
    return DailyBudget::format(limitMinutes) + u" a day for all "_s + programNoun + u" together"_s;
}

// The packaged case wins: startupOn and trayName have no effect there. trayName is used just in
// the last text.
QString DeskScheduleTexts::startupText(bool packaged, bool startupOn, const QString &trayName)
{
    if (packaged) {
        return u"Schedules only run while Stellwick is running. Turn on Stellwick in Windows Settings > Apps > "
               u"Startup to keep them working after a restart."_s;
    }
    if (startupOn)
        return u"Stellwick starts in the tray when you sign in, so schedules keep working after a restart."_s;
    return u"Schedules only run while Stellwick is running. Turn this on so they keep working after a restart. "
           u"Stellwick starts quietly in the "_s
        + trayName + u'.';
}
