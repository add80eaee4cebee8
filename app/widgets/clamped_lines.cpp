/*
 * Breaks text with a QTextLayout and copies out its lines until the limit or the end of the text
 * is reached. The last permitted line is handled apart when text remains: it is cut from the whole
 * rest of its paragraph, not from the layout's line, so the ellipsis falls as far right as it can.
 */
#include "widgets/clamped_lines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

namespace {

constexpr QChar lineSeparator(QChar::LineSeparator);

// The line separator counts as white space too, so this also drops the break that ended a line.
QString withoutTrailingSpace(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace

QStringList clampedLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QStringList lines;
    if (maxLines < 1 || text.isEmpty())
        return lines;
    // The layout ends a line only at its own separator.
    QString laid = text;
    // The pair goes first; replaced one by one, its two characters would make an extra empty line.
    laid.replace(QStringLiteral("\r\n"), QString(lineSeparator));
    for (const QChar breaker : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::ParagraphSeparator)})
        laid.replace(breaker, lineSeparator);
    const qreal room = std::max<qreal>(1, width);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        const qsizetype start = line.textStart();
        const qsizetype end = start + line.textLength();
        if (lines.size() < maxLines - 1 || end >= laid.size()) {
            lines.append(withoutTrailingSpace(laid.mid(start, line.textLength())));
            if (lines.size() == maxLines)
                break;
            continue;
        }
        // The last line shown: the rest of its paragraph, and a mark when any text follows.
        qsizetype paragraphEnd = laid.indexOf(lineSeparator, start);
        if (paragraphEnd < 0)
            paragraphEnd = laid.size();
        const QString rest = withoutTrailingSpace(laid.mid(start, paragraphEnd - start));
        const QFontMetricsF metrics(font);
        // Blank text after the paragraph does not count as more.
        const bool more = !withoutTrailingSpace(laid.mid(paragraphEnd)).isEmpty();
        QString shown = metrics.elidedText(rest, Qt::ElideRight, room);
        // The paragraph fits, so nothing was cut, yet text follows: with one line, "One\nTwo"
        // gives "One…". Eliding again keeps the added mark within the width.
        if (shown == rest && more)
            shown = metrics.elidedText(rest + QStringLiteral("…"), Qt::ElideRight, room);
        lines.append(shown);
        break;
    }
    layout.endLayout();
    return lines;
}
