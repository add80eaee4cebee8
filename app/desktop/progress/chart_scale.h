#pragma once

#include <QList>

// The vertical scale of the week chart: the value at the top of the chart area and the ticks
// above 0, in round steps of minutes.
struct ChartScale
{
    double top = 0;
    QList<int> ticks; // ascending, at most three

    // The top lies 15 % above the largest value (or at the step when that is higher). A day's
    // value can come unbounded from the back end, so the ticks stop at three.
    static ChartScale forMax(int max);
};
