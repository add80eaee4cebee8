#pragma once

#include <QString>

class QLabel;
class QWidget;

// Pieces both prompt views stand in their column.
namespace BlockPromptParts {
// The program's icon, 72 pixels, centred.
QWidget *icon(const QString &package);
// The centred 28-pixel heading.
QLabel *title(const QString &text);
// Centred grey text of the given size, line height 1.5.
QLabel *caption(const QString &text, double size = 15);
// A fixed vertical gap.
QWidget *gap(int height);
} // namespace BlockPromptParts
