/*
 * Words plain values for the sidebar and keeps no state, so each text depends on its arguments
 * alone.
 */
#include "desktop/sidebar_text.h"

#include "models/format_countdown.h"

namespace SidebarText {

QString keyHint(int pageIndex)
{
    return QStringLiteral("Ctrl ") + QString::number(pageIndex + 1);
}

// Derived from keyHint(), so the shown and the spoken hint cannot drift apart.
QString spokenKeyHint(int pageIndex)
{
    return keyHint(pageIndex).replace(u' ', u'+');
}

QString displayName(const std::optional<QString> &name)
{
    // A missing name and one of blanks alone both end up empty here.
    const QString trimmed = name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("You") : trimmed;
}

QString streakLine(int streakDays, qint64 xp)
{
    const QString days
        = streakDays == 1 ? QStringLiteral("1 day") : QString::number(streakDays) + QStringLiteral(" days");
    return days + QStringLiteral(" · ") + QString::number(xp) + QStringLiteral(" XP");
}

std::optional<QString> countdown(std::optional<qint64> remainingMs)
{
    if (!remainingMs)
        return std::nullopt;
    // Adding 999 before dividing rounds up: 1 ms and 1000 ms give 1 second, 1001 ms gives 2.
    // Negative time counts as 0.
    const qint64 seconds = (qMax<qint64>(0, *remainingMs) + 999) / 1000;
    return formatCountdown(seconds);
}

} // namespace SidebarText
