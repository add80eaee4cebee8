/*
 * Copies text while leaving out characters that could break a log line.
 */
#include "platform/desktop/log_text.h"

QString logText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The two separators have Unicode categories of their own, so they are tested by name.
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            out.append(c);
    }
    return out;
}
