/*
 * Measures contrast from the relative luminance of two colours, and picks label colours by it.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double relativeLuminance(const QColor &color)
{
    const auto channel = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

double Contrast::ratio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The brighter colour goes on top, so the order of arguments does not matter. White and black
    // give (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Contrast::labelOn(const QColor &fill)
{
    return ratio(Qt::white, fill) >= 3 ? QColor(Qt::white) : QColor(Qt::black);
}
