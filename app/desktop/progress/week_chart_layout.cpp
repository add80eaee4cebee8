/*
 * Turns a list of daily minutes into the columns, scale, peak and texts of a chart, without
 * painting anything. The order inside of() matters: the maximum comes first, the scale and the
 * peak follow from it, and the columns come last because they use both. The other methods only
 * read the finished result.
 */
#include "desktop/progress/week_chart_layout.h"

#include "desktop/progress/progress_texts.h"
#include "widgets/desk/desk_text.h"

#include <algorithm>
#include <QLocale>
#include <QStringList>

WeekChartLayout WeekChartLayout::of(const QList<int> &values, const QDateTime &now)
{
    WeekChartLayout layout;
    for (const int value : values)
        layout.max = std::max(layout.max, value);
    layout.scale = ChartScale::forMax(layout.max);
    const qsizetype count = values.size();
    // Searching from the end picks the latest of equal days: {10, 40, 40, 0} gives index 2. When
    // no value is above 0 the peak stays empty.
    for (qsizetype i = count - 1; i >= 0 && layout.max > 0; --i) {
        if (values[i] == layout.max) {
            layout.peak = int(i);
            break;
        }
    }
    const QLocale names(QLocale::English, QLocale::UnitedKingdom);
    const QDate today = now.date();
    // The last value is today's: in a list of seven, index 6 is today and index 0 is six days
    // earlier.
    for (qsizetype i = 0; i < count; ++i) {
        Column column;
        column.isToday = i == count - 1;
        // Calendar days, so the short and the long day of a clock change are one day each.
        column.date = today.addDays(-(count - 1 - i));
        column.value = values[i];
        // One minute on a scale with a top of 300 would be under 1 pixel high, so any positive
        // value gets at least 2 and stays visible.
        column.barHeight = column.value <= 0 ? 0 : std::max(2.0, column.value / layout.scale.top * areaHeight);
        column.dayLabel
            = column.isToday ? QStringLiteral("Today") : names.dayName(column.date.dayOfWeek(), QLocale::ShortFormat);
        column.showsValue = column.value >= 1 && (column.isToday || layout.peak == i);
        layout.columns.append(column);
    }
    return layout;
}

double WeekChartLayout::barWidth(double chartWidth) const
{
    if (columns.isEmpty())
        return 0;
    // With seven columns, a width of 600 gives 560 / 7 * 0.5 = 40, cut to 28, and a width of 320
    // gives 20. A chart narrower than the tick area gives 0.
    return std::max(0.0, std::min(28.0, (chartWidth - tickColumn - tickGap) / double(columns.size()) * 0.5));
}

QString WeekChartLayout::spokenSummary() const
{
    if (max <= 0)
        return QStringLiteral("Vorez time, last 7 days: none yet.");
    QStringList sentences{QStringLiteral("Vorez time, last 7 days.")};
    for (const Column &column : columns) {
        sentences.append((column.isToday ? QStringLiteral("Today") : DeskProgressTexts::spokenDate(column.date))
            + QStringLiteral(": ") + DeskProgressTexts::spokenMinutes(column.value) + QLatin1Char('.'));
    }
    // Reading the peak relies on the early return above, since of() sets it whenever max is above
    // 0.
    const Column &top = columns.at(*peak);
    sentences.append(QStringLiteral("Most on ")
        + (top.isToday ? QStringLiteral("today") : DeskProgressTexts::spokenDate(top.date)) + QLatin1Char('.'));
    return sentences.join(QLatin1Char(' '));
}

QString WeekChartLayout::tooltip(int column) const
{
    const Column &shown = columns.at(column);
    return (shown.isToday ? QStringLiteral("Today") : DeskProgressTexts::shortDate(shown.date)) + QStringLiteral(" · ")
        + deskMinutes(shown.value);
}
