#pragma once

#include <QColor>
#include <QString>

class QPushButton;

// The few colours and the button look the quiz views share.
inline constexpr QRgb quizRight = 0xFF10B981;
inline constexpr QRgb quizWrong = 0xFFEF4444;

inline QColor quizVerdictColor(bool right)
{
    return QColor::fromRgba(right ? quizRight : quizWrong);
}
QPushButton *quizButton(const QString &text, const QString &key);
// A filled button takes the colour as its background; otherwise the colour tints its border.
void styleQuizButton(QPushButton *button, const QColor &color, bool filled = false);
