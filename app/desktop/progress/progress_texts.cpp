/*
 * Turns numbers, dates and optional values into the English wording of the Progress view, both for
 * display and for screen readers. Spoken forms write units out, while the visible forms shorten
 * them. A trend passes through two steps: shownTrend decides whether there is one to show and
 * rounds it, then trendText and meterLabel word the result. Missing values get a fixed text or an
 * empty optional.
 */
#include "desktop/progress/progress_texts.h"

#include "widgets/desk/desk_text.h"

#include <cmath>
#include <QLocale>
#include <QStringList>

namespace DeskProgressTexts {

namespace {

QLocale progressEnglishNames()
{
    // A fixed locale keeps day and month names in English, matching the other texts, whatever the
    // system language is.
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString countedUnit(int n, const QString &one)
{
    // Only 1 takes the singular, so 0 gives "0 days".
    return QString::number(n) + QLatin1Char(' ') + one + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString days(int n)
{
    return countedUnit(n, QStringLiteral("day"));
}

QString spokenMinutes(int minutes)
{
    if (minutes < 1)
        return QStringLiteral("none");
    QStringList words;
    // Parts that are zero are left out: 125 gives "2 hours 5 minutes", 120 just "2 hours" and 45
    // just "45 minutes".
    if (minutes / 60 > 0)
        words.append(countedUnit(minutes / 60, QStringLiteral("hour")));
    if (minutes % 60 > 0)
        words.append(countedUnit(minutes % 60, QStringLiteral("minute")));
    return words.join(QLatin1Char(' '));
}

QString spokenDate(const QDate &date)
{
    const QLocale names = progressEnglishNames();
    return names.dayName(date.dayOfWeek()) + QLatin1Char(' ') + QString::number(date.day()) + QLatin1Char(' ')
        + names.monthName(date.month());
}

QString shortDate(const QDate &date)
{
    const QLocale names = progressEnglishNames();
    return names.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(date.day())
        + QLatin1Char(' ') + names.monthName(date.month(), QLocale::ShortFormat);
}

QString tickLabel(int minutes)
{
    if (minutes == 0)
        return QStringLiteral("0");
    if (minutes < 60)
        return QString::number(minutes) + QLatin1Char('m');
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + QLatin1Char('h');
    // One decimal is kept, so 90 gives "1.5h" while 100 is rounded to "1.7h".
    return QString::number(minutes / 60.0, 'f', 1) + QLatin1Char('h');
}

QString when(qint64 start, const QDateTime &now)
{
    const QDate date = QDateTime::fromMSecsSinceEpoch(start).date();
    // Counts date changes, not spans of 24 hours: a session started at 23:50 is already
    // "Yesterday" at 00:10.
    const qint64 daysAgo = date.daysTo(now.date());
    const QString clock = deskClock(start);
    if (daysAgo == 0)
        return QStringLiteral("Today, ") + clock;
    if (daysAgo == 1)
        return QStringLiteral("Yesterday, ") + clock;
    const QLocale names = progressEnglishNames();
    // Stops at 6 because a session 7 days ago falls on today's weekday and its name would mislead.
    // A start dated after today gives a negative count and also takes the dated form below.
    if (daysAgo >= 2 && daysAgo <= 6)
        return names.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(", ") + clock;
    QString day = QString::number(date.day()) + QLatin1Char(' ') + names.monthName(date.month(), QLocale::ShortFormat);
    if (date.year() != now.date().year())
        day += QLatin1Char(' ') + QString::number(date.year());
    return day + QStringLiteral(", ") + clock;
}

QString activity(const std::optional<QString> &topic)
{
    // A missing topic and one made only of blanks both end up empty here and get the default name.
    const QString trimmed = topic ? topic->trimmed() : QString();
    return trimmed.isEmpty() ? QStringLiteral("Deep Vorez") : trimmed;
}

QString device(const std::optional<QString> &platform)
{
    static const QList<std::pair<QString, QString>> names{{QStringLiteral("windows"), QStringLiteral("Windows")},
        {QStringLiteral("macos"), QStringLiteral("Mac")}, {QStringLiteral("linux"), QStringLiteral("Linux")},
        {QStringLiteral("android"), QStringLiteral("Phone")}, {QStringLiteral("extension"), QStringLiteral("Chrome")}};
    if (platform) {
        for (const auto &[key, name] : names) {
            // The match is exact and case-sensitive, so an unknown key, or "Windows" with a
            // capital, falls through to the last text.
            if (*platform == key)
                return name;
        }
    }
    return QStringLiteral("Not recorded");
}

QString length(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const QString hours = QString::number(minutes / 60) + QStringLiteral(" hr");
    return minutes % 60 == 0 ? hours
                             : hours + QLatin1Char(' ') + QString::number(minutes % 60) + QStringLiteral(" min");
}

std::optional<int> shownTrend(std::optional<double> trend)
{
    // The limit applies before rounding: 4.9 shows nothing, 5.0 gives 5 and -5.5 gives -6. A
    // result is thus never 0, which lets callers treat anything below 1 as a fall. The finite
    // check keeps NaN and infinity away from lround.
    if (!trend || !std::isfinite(*trend) || std::abs(*trend) < 5)
        return std::nullopt;
    return static_cast<int>(std::lround(*trend));
}

QString trendText(int trend)
{
    return trend >= 1 ? QStringLiteral("+") + QString::number(trend) : QString::number(trend);
}

QString meterLabel(const QString &domain, std::optional<int> score, std::optional<int> trend, bool lowest)
{
    QStringList parts{domain};
    parts.append(score ? QString::number(*score) + QStringLiteral(" out of 1000") : QStringLiteral("not played yet"));
    if (trend) {
        // The word carries the direction, so the sign is dropped: -5 is spoken as "down 5 on last
        // week".
        parts.append((*trend >= 1 ? QStringLiteral("up ") : QStringLiteral("down ")) + QString::number(std::abs(*trend))
            + QStringLiteral(" on last week"));
    }
    if (lowest)
        parts.append(QStringLiteral("lowest"));
    return parts.join(QStringLiteral(", "));
}

int tilesPerRow(int width)
{
    // Widths from 352 to 715 give 2, so the count goes straight from 2 to 4 and four tiles never
    // leave one alone in a row.
    if (width >= 716)
        return 4;
    return width >= 352 ? 2 : 1;
}

} // namespace DeskProgressTexts
