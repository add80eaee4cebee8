#pragma once

#include <QColor>
#include <QKeySequence>

// The desk palette and keyboard helpers every desktop page shares. Each colour has a dark and a
// light value; AppColors::isDark picks one at each call.
class Desk final
{
public:
    Desk() = delete;

    static QColor pageBackground();
    static QColor surface();
    static QColor hairline();
    static QColor controlBorder();
    static QColor controlFill();
    static QColor sunkenFill();
    // A divider drawn on the sunken fill, where the dark theme's hairline is the fill's own colour.
    static QColor sunkenHairline();
    static QColor text();
    static QColor mutedText();
    static QColor accentText();
    static QColor primary();
    static QColor amberText();

    // The save shortcut, Ctrl+S.
    static QKeySequence activator();
    // Whether the platform's command modifier is the only modifier held.
    static bool modOnly(Qt::KeyboardModifiers modifiers);
};
