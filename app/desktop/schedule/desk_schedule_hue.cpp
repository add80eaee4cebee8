/*
 * Gives each schedule a three-tone hue and derives the page's colours from it. assign maps
 * schedule ids to palette entries, of looks one up, and the colour methods choose tone and opacity
 * by the present theme. They ask for the theme at each call, so a stored hue stays valid when it
 * changes.
 */
#include "desktop/schedule/desk_schedule_hue.h"

#include "models/vorez_schedule.h"
#include "ui/app_colors.h"

#include <algorithm>

namespace {

QColor withOpacity(QRgb rgb, double opacity)
{
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

const QList<DeskScheduleHue> &DeskScheduleHue::palette()
{
    static const QList<DeskScheduleHue> hues{
        {0xFF0066FF, 0xFF93C5FD, 0xFF0047D4},
        {0xFF06B6D4, 0xFF67E8F9, 0xFF0E7490},
        {0xFF6366F1, 0xFFA5B4FC, 0xFF4338CA},
        {0xFF10B981, 0xFF6EE7B7, 0xFF047857},
        {0xFFF59E0B, 0xFFFCD34D, 0xFFB45309},
    };
    return hues;
}

QHash<QString, DeskScheduleHue> DeskScheduleHue::assign(const QList<VorezSchedule> &schedules)
{
    QList<const VorezSchedule *> byAge;
    for (const VorezSchedule &schedule : schedules)
        byAge.append(&schedule);
    // Sorts pointers, so the caller's list keeps its order; schedules created at the same moment
    // stay in list order.
    std::stable_sort(byAge.begin(), byAge.end(),
        [](const VorezSchedule *a, const VorezSchedule *b) { return a->createdAt < b->createdAt; });
    QHash<QString, DeskScheduleHue> hues;
    // With five entries, the sixth schedule (i = 5) gets the first hue again. Removing an older
    // schedule shifts the hue of those after it.
    for (qsizetype i = 0; i < byAge.size(); ++i)
        hues.insert(byAge.at(i)->id, palette().at(i % palette().size()));
    return hues;
}

// An id missing from the map gets the first palette hue, so callers need no check.
DeskScheduleHue DeskScheduleHue::of(const QHash<QString, DeskScheduleHue> &hues, const QString &id)
{
    return hues.value(id, palette().first());
}

QColor DeskScheduleHue::tile() const
{
    return withOpacity(base, AppColors::isDark() ? 0.18 : 0.12);
}

QColor DeskScheduleHue::fill() const
{
    return withOpacity(base, AppColors::isDark() ? 0.20 : 0.12);
}

QColor DeskScheduleHue::border() const
{
    return AppColors::isDark() ? withOpacity(bright, 0.6) : withOpacity(base, 0.6);
}

QColor DeskScheduleHue::strong() const
{
    return QColor::fromRgba(AppColors::isDark() ? bright : deep);
}
