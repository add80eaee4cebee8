#pragma once

#include "models/session_record.h"

#include <array>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The dates, counts and texts of the streak screen and the new-badge sheet.
namespace StreakCalendar {

// The badges, in order.
inline constexpr std::array<int, 6> milestones{3, 7, 14, 30, 60, 100};

// The first milestone above the streak, or none (0) once every badge is earned.
int nextMilestone(int streakDays);
// "<h>h <m>m left" until the next local midnight, in elapsed time (a daylight-saving day counts
// its real length).
QString timeLeftText(const QDateTime &now);
// Monday to Sunday of the week that holds the date.
std::array<QDate, 7> weekOf(const QDate &day);

struct MonthGrid
{
    int leadingBlanks = 0; // Monday first
    int daysInMonth = 0;
    int rows = 0;
};
MonthGrid monthGrid(int year, int month);

// Digits grouped by three with commas: 1,234,567.
QString formatThousands(qint64 value);
// Completed sessions started since local midnight six days before today.
int sessionsLast7Days(const QList<SessionRecord> &history, const QDate &today);

} // namespace StreakCalendar
