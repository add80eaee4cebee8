#pragma once

#include <QColor>
#include <QIcon>

// One glyph of the icon font as an icon for buttons, menus and drop-down entries.
QIcon glyphIcon(char16_t glyph, int size, const QColor &color);
