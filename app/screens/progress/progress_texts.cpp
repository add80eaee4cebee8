/*
 * Turns this week's and last week's figures into what the progress screen shows: a comparison text
 * with a verdict, a colour for that verdict, and bar heights scaled to the largest day. No state
 * is kept between calls.
 */
#include "screens/progress/progress_texts.h"

#include "ui/app_colors.h"
#include "widgets/desk/desk.h"

#include <algorithm>

namespace ProgressTexts {

Delta delta(qint64 current, qint64 previous, const std::function<QString(qint64)> &format, bool lowerIsBetter)
{
    if (current == previous)
        return {QStringLiteral("Same as last week"), std::nullopt};
    const qint64 difference = current - previous;
    // With lowerIsBetter, 30 against 45 gives -15: good, shown as ▼ 15.
    const bool good = lowerIsBetter ? difference < 0 : difference > 0;
    const QString arrow = difference >= 1 ? QStringLiteral("▲") : QStringLiteral("▼");
    return {arrow + u' ' + format(difference < 0 ? -difference : difference) + QStringLiteral(" vs last week"), good};
}

QColor deltaColor(const Delta &delta)
{
    if (!delta.good)
        return Desk::mutedText();
    return *delta.good ? AppColors::pick(0xFF10B981, 0xFF059669) : AppColors::pick(0xFFEF4444, 0xFFDC2626);
}

std::array<double, 7> barHeights(const std::array<int, 7> &minutesByDay)
{
    // An all-zero week never divides by this; 30 of 60 minutes gives 34.
    const int largest = *std::max_element(minutesByDay.begin(), minutesByDay.end());
    std::array<double, 7> heights{};
    for (size_t day = 0; day < minutesByDay.size(); ++day)
        heights[day] = minutesByDay[day] > 0 ? minutesByDay[day] * 60.0 / largest + 4 : 3;
    return heights;
}

} // namespace ProgressTexts
