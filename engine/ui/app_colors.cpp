#include "app_colors.h"

#include <algorithm>
#include <cmath>

namespace {

double relativeLuminance(const QColor &color)
{
    const auto channel = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

AppColors &AppColors::instance()
{
    static AppColors colors;
    return colors;
}

bool AppColors::isDark()
{
    return instance().m_dark;
}

void AppColors::setDark(bool dark)
{
    AppColors &colors = instance();
    if (colors.m_dark == dark)
        return;
    colors.m_dark = dark;
    colors.notifyListeners();
}

QColor AppColors::overlay(double alpha)
{
    QColor color = isDark() ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(static_cast<float>(qBound(0.0, alpha, 1.0)));
    return color;
}

QColor AppColors::ink(QRgb accent)
{
    return ink(QColor::fromRgba(accent));
}

QColor AppColors::ink(const QColor &accent)
{
    const double page = relativeLuminance(QColor::fromRgba(isDark() ? 0xFF080D1A : 0xFFF8FAFC));
    const auto contrast = [page](const QColor &c) {
        const double l = relativeLuminance(c);
        return (std::max(l, page) + 0.05) / (std::min(l, page) + 0.05);
    };
    if (contrast(accent) >= 4.5)
        return accent;
    // Lightness steps of 2 %: few enough to stay on the accent's hue, small enough to stop near 4.5.
    const float step = isDark() ? 0.02f : -0.02f;
    QColor color = accent.toHsl();
    while (contrast(color) < 4.5 && color.lightnessF() > 0 && color.lightnessF() < 1)
        color = QColor::fromHslF(
            color.hslHueF(), color.hslSaturationF(), std::clamp(color.lightnessF() + step, 0.0f, 1.0f), color.alphaF());
    return color.toRgb();
}
