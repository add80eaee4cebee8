#pragma once

#include <array>
#include <functional>
#include <optional>
#include <QColor>
#include <QString>

// The comparisons and bar heights of the progress screen.
namespace ProgressTexts {

struct Delta
{
    QString text;
    std::optional<bool> good; // none: the same as last week
};

// "▲ <d> vs last week" / "▼ <d> vs last week", or "Same as last week".
Delta delta(qint64 current, qint64 previous, const std::function<QString(qint64)> &format, bool lowerIsBetter = false);
// The colour of a comparison in the current theme.
QColor deltaColor(const Delta &delta);
// A day's bar: minutes × 60 ÷ the week's largest day + 4, or 3 for a day without minutes.
std::array<double, 7> barHeights(const std::array<int, 7> &minutesByDay);

} // namespace ProgressTexts
