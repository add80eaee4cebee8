/*
 * Builds short English phrases from the values passed in, holding no state beyond constant tables
 * of day and month names. An absent optional either drops its part of the line or gives a fixed
 * phrase.
 */
#include "screens/home/phone_home_texts.h"

#include "models/next_vorez_labels.h"
#include "models/vorez_schedule.h"

#include <array>

using namespace Qt::StringLiterals;

namespace PhoneHomeTexts {

QString statusLine(int sessionsToday, bool workoutDone, const std::optional<QDateTime> &nextStart,
    const std::optional<QTime> &nextTime, const QDateTime &now)
{
    QStringList parts;
    if (sessionsToday == 0)
        parts.append(u"No session yet today"_s);
    else if (sessionsToday == 1)
        parts.append(u"1 session done today"_s);
    else
        parts.append(QString::number(sessionsToday) + u" sessions done today"_s);
    parts.append(workoutDone ? u"workout done"_s : u"workout not yet"_s);
    // The day comes from nextStart and the clock time from nextTime, so with either one missing
    // the line ends after the workout part. A label other than "Today" is lowercased to sit
    // mid-sentence, as in "next session tomorrow 7:05 AM".
    if (nextStart && nextTime) {
        const QString day = NextVorezLabels::dayLabel(*nextStart, now);
        const QString time = VorezSchedule::formatTime(*nextTime);
        parts.append(day == u"Today" ? QString(u"next session at "_s + time)
                                     : QString(u"next session "_s + day.toLower() + u' ' + time));
    }
    return parts.join(u" · "_s);
}

QString todayLabel(const QDate &today)
{
    static const std::array<QString, 7> days{u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s};
    static const std::array<QString, 12> months{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s, u"Jul"_s,
        u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    // Qt numbers weekdays from Monday = 1 and months from January = 1, hence the minus one: Monday
    // 3 March reads days[0] and months[2]. The date must be valid, since an invalid one yields 0
    // and so index -1.
    return days[today.dayOfWeek() - 1] + u' ' + QString::number(today.day()) + u' ' + months[today.month() - 1];
}

QString streakChipLabel(int days, bool doneToday)
{
    if (days == 0)
        return u"No streak yet. Open streak"_s;
    return QString::number(days) + u"-day streak, "_s + (doneToday ? u"today done"_s : u"not done today"_s)
        + u". Open streak"_s;
}

QString topDistraction(const std::optional<std::pair<QString, int>> &top)
{
    if (!top)
        return u"None yet"_s;
    return top->first + u" \u00D7"_s + QString::number(top->second);
}

} // namespace PhoneHomeTexts
