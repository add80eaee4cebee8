#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The light and the dark theme of the program. Colours are given as 0xAARRGGBB.
struct AppTheme
{
    bool dark = false;
    QString fontFamily;
    QRgb primary = 0, onPrimary = 0;
    QRgb secondary = 0, onSecondary = 0;
    QRgb error = 0, onError = 0;
    QRgb surface = 0, onSurface = 0;
    QRgb background = 0, onBackground = 0;
    QRgb pageBackground = 0;
    QRgb appBarBackground = 0, appBarForeground = 0;
    QRgb card = 0, cardBorder = 0;
    int cardRadius = 20;

    static const AppTheme &lightTheme();
    static const AppTheme &darkTheme();
    // The theme AppColors::isDark picks.
    static const AppTheme &current();

    // The widget palette and text face of the theme, for QApplication or a root widget.
    QPalette palette() const;
    // Keeps the application's palette on the theme AppColors picks, now and after each change, and
    // lets widgets with a style sheet take their colours from it as others do: by default Qt gives
    // such a widget, at its first show, a copy of the palette it had then, so it kept the platform's
    // colours or those of the theme it was first shown in.
    static void followInApplication();
    QFont font() const;
    // The app bar's title: 18 bold in the foreground colour.
    QFont appBarTitleFont() const;
};
