#pragma once

#include "change_notifier.h"

#include <QColor>

// The process-wide dark-mode flag every view reads when it picks its colours. The state object
// sets it; views that paint from it repaint when it changes.
class AppColors final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppColors)

public:
    static AppColors &instance();

    static bool isDark();
    static void setDark(bool dark);

    // White (dark mode) or black (light mode) at the given alpha, 0..1.
    static QColor overlay(double alpha);

    // An accent colour for text: the accent itself where it reads on the theme's page (4.5:1),
    // else made darker (light theme) or lighter (dark theme) on its own hue until it does.
    static QColor ink(QRgb accent);
    static QColor ink(const QColor &accent);

    // The dark or the light value of a colour, by the flag.
    static QColor pick(QRgb dark, QRgb light) { return QColor::fromRgba(isDark() ? dark : light); }

private:
    AppColors() = default;
    bool m_dark = true;
};
