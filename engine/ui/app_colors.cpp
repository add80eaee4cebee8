#include "app_colors.h"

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
