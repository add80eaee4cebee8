#pragma once

#include <QStringList>

class QFont;

// Text broken into the lines it takes at a width, at most `maxLines` of them: words stay whole
// where they fit, and a line break in the text ("\n", "\r\n", "\r", U+2028 or U+2029) starts a new
// line. When text remains after the last line, that line ends with "…". Lines carry no trailing
// white space.
QStringList clampedLines(const QString &text, const QFont &font, qreal width, int maxLines);
