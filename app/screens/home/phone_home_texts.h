#pragma once

#include <optional>
#include <QDateTime>
#include <QString>
#include <QTime>

// The texts of the phone form's Home tab.
namespace PhoneHomeTexts {

// "No session yet today · workout not yet · next session tomorrow 7:05 AM".
QString statusLine(int sessionsToday, bool workoutDone, const std::optional<QDateTime> &nextStart,
    const std::optional<QTime> &nextTime, const QDateTime &now);
// "Mon 3 Mar", in English whatever the locale.
QString todayLabel(const QDate &today);
QString streakChipLabel(int days, bool doneToday);
// "<name> ×<count>", or "None yet".
QString topDistraction(const std::optional<std::pair<QString, int>> &top);

} // namespace PhoneHomeTexts
