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

    // The dark or the light value of a colour, by the flag.
    static QColor pick(QRgb dark, QRgb light) { return QColor::fromRgba(isDark() ? dark : light); }

private:
    AppColors() = default;
    bool m_dark = true;
};
