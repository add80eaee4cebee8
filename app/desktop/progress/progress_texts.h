#pragma once

#include <optional>
#include <QDate>
#include <QDateTime>
#include <QString>

// The texts of the desktop Progress view: counts, spoken durations, dates and the columns of the
// recent sessions. Pure functions of their arguments; dates and clocks are local.
namespace DeskProgressTexts {

// "1 day", "<n> days".
QString days(int n);
// "none", else "<h> hour(s)" and "<r> minute(s)" joined by a blank: "1 hour 5 minutes".
QString spokenMinutes(int minutes);
// "Monday 3 March".
QString spokenDate(const QDate &date);
// "Mon 3 Mar".
QString shortDate(const QDate &date);
// A tick of the week chart: "0", "45m", "2h", "1.5h".
QString tickLabel(int minutes);

// When a session started, read from now: "Today, 9:05 AM", "Yesterday, …", "Tue, …" within the
// week, else "3 Mar, …" ("28 Dec 2024, …" in another year). Days are calendar days.
QString when(qint64 start, const QDateTime &now);
// The topic without surrounding blanks, or "Deep Vorez".
QString activity(const std::optional<QString> &topic);
inline const QString endedEarly = QStringLiteral(" · ended early");
// "Windows", "Mac", "Linux", "Phone", "Chrome" or "Not recorded".
QString device(const std::optional<QString> &platform);
// "59 min", "1 hr", "2 hr 5 min".
QString length(int minutes);

// A domain's week-on-week change as shown: none below 5 either way, else rounded.
std::optional<int> shownTrend(std::optional<double> trend);
// "+5", "-5".
QString trendText(int trend);
// The spoken label of a skill meter: "Memory, 640 out of 1000, down 5 on last week, lowest".
QString meterLabel(const QString &domain, std::optional<int> score, std::optional<int> trend, bool lowest);

// Statistic tiles in a row at that width: 4, 2 or 1.
int tilesPerRow(int width);

} // namespace DeskProgressTexts
