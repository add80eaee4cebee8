/*
 * Holds the dark flag and derives colours from it at the moment of each call, so a colour kept by
 * a caller does not follow a later change. setDark stores the flag before it notifies, so
 * listeners asking for colours already get the new ones.
 */
#include "app_colors.h"

#include "contrast.h"

#include <algorithm>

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
    const QColor page = QColor::fromRgba(isDark() ? 0xFF080D1A : 0xFFF8FAFC);
    if (Contrast::ratio(accent, page) >= 4.5)
        return accent;
    // Lightness steps of 2 %: few enough to stay on the accent's hue, small enough to stop near 4.5.
    const float step = isDark() ? 0.02f : -0.02f;
    QColor color = accent.toHsl();
    // Reaching lightness 0 or 1 also ends the loop, and the clamp keeps each step within that
    // range. In the light theme, 0.50 goes to 0.48, then 0.46.
    while (Contrast::ratio(color, page) < 4.5 && color.lightnessF() > 0 && color.lightnessF() < 1)
        color = QColor::fromHslF(
            color.hslHueF(), color.hslSaturationF(), std::clamp(color.lightnessF() + step, 0.0f, 1.0f), color.alphaF());
    return color.toRgb();
}
