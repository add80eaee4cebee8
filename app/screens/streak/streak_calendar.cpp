/*
 * Date and number helpers without state. The current time or day is passed in and the clock is not
 * read here, so equal input in the same time zone gives equal results.
 */
#include "screens/streak/streak_calendar.h"

namespace StreakCalendar {

int nextMilestone(int streakDays)
{
    // Relies on the milestones being in ascending order. The comparison is strict: 7 gives 14, and
    // 100 gives 0.
    for (const int milestone : milestones) {
        if (milestone > streakDays)
            return milestone;
    }
    return 0;
}

QString timeLeftText(const QDateTime &now)
{
    const QDateTime midnight = now.date().addDays(1).startOfDay();
    // Part minutes are dropped: at 21:30:40 on an ordinary day the text is "2h 29m left".
    const qint64 left = std::max<qint64>(0, now.msecsTo(midnight));
    const qint64 hours = left / 3'600'000;
    const qint64 minutes = (left / 60'000) % 60;
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) + QStringLiteral("m left");
}

std::array<QDate, 7> weekOf(const QDate &day)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two days.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    std::array<QDate, 7> week;
    for (int index = 0; index < 7; ++index)
        week[index] = monday.addDays(index);
    return week;
}

MonthGrid monthGrid(int year, int month)
{
    const QDate first(year, month, 1);
    MonthGrid grid;
    grid.leadingBlanks = first.dayOfWeek() - 1;
    grid.daysInMonth = first.daysInMonth();
    // Adding 6 rounds up to full weeks: 30 days after 5 blanks need 41 / 7 = 5 rows, after 6
    // blanks 42 / 7 = 6.
    grid.rows = (grid.leadingBlanks + grid.daysInMonth + 6) / 7;
    return grid;
}

QString formatThousands(qint64 value)
{
    const QString digits = QString::number(value);
    // A stored total may be below zero: its sign is no digit to group.
    const qsizetype first = value < 0 ? 1 : 0;
    QString grouped = digits.left(first);
    for (qsizetype index = first; index < digits.size(); ++index) {
        // A comma goes where a multiple of three digits remains, but not before the first digit:
        // 123456 becomes 123,456.
        if (index > first && (digits.size() - index) % 3 == 0)
            grouped += u',';
        grouped += digits[index];
    }
    return grouped;
}

int sessionsLast7Days(const QList<SessionRecord> &history, const QDate &today)
{
    const qint64 since = today.addDays(-6).startOfDay().toMSecsSinceEpoch();
    int count = 0;
    for (const SessionRecord &record : history) {
        if (record.completed && record.timestamp >= since)
            ++count;
    }
    return count;
}

} // namespace StreakCalendar
