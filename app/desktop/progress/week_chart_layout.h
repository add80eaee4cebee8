#pragma once

#include "desktop/progress/chart_scale.h"

#include <optional>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// What the week chart draws, as numbers: one column per day (oldest first, today last), the
// scale, the peak and the spoken summary. The chart only paints it.
struct WeekChartLayout
{
    static constexpr double tickColumn = 32;
    static constexpr double tickGap = 8;
    static constexpr double areaHeight = 230;
    // Room above the chart area for the half of the top tick's label that rises above its line.
    static constexpr double areaTop = 8;

    struct Column
    {
        QDate date;
        int value = 0;
        double barHeight = 0;
        QString dayLabel; // "Today" or "Mon"
        bool isToday = false;
        bool showsValue = false; // the peak or today, with at least a minute
    };

    ChartScale scale;
    int max = 0;
    std::optional<int> peak; // the latest day with the largest value; none when it is 0
    QList<Column> columns;

    static WeekChartLayout of(const QList<int> &values, const QDateTime &now);

    // Bars are at most 28 wide and half a column's share of the plot.
    double barWidth(double chartWidth) const;
    // "Vorez time, last 7 days. Monday 3 March: 1 hour. … Most on today."
    QString spokenSummary() const;
    // "Today · 25m", "Mon 3 Mar · 1h".
    QString tooltip(int column) const;
};
