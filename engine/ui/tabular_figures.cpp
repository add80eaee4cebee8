#include "tabular_figures.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

namespace {
// Runs of digits and of other text, in order.
template <typename Visit> void forEachRun(const QString &text, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const bool digits = text.at(start).isDigit();
        qsizetype end = start + 1;
        while (end < text.size() && text.at(end).isDigit() == digits)
            ++end;
        visit(QStringView(text).mid(start, end - start), digits);
        start = end;
    }
}

// A lone character (a countdown's colon) needs no shaping: asking for a string's advance shapes it
// anew on every call, and countdowns are measured every second.
double tabularRunAdvance(const QFontMetricsF &metrics, QStringView run)
{
    return run.size() == 1 ? metrics.horizontalAdvance(run.front()) : metrics.horizontalAdvance(run.toString());
}
} // namespace

double TabularFigures::digitCell(const QFont &font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = qMax(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

double TabularFigures::width(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(font);
    double total = 0;
    forEachRun(text, [&](QStringView run, bool digits) {
        total += digits ? cell * static_cast<double>(run.size()) : tabularRunAdvance(metrics, run);
    });
    return total;
}

void TabularFigures::paint(
    QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(font);
    const double total = width(font, text);
    double x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - total;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - total) / 2;
    double baseline = rect.top() + metrics.ascent();
    if (alignment & Qt::AlignBottom)
        baseline = rect.bottom() - metrics.descent();
    else if (alignment & Qt::AlignVCenter)
        baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();

    painter.save();
    painter.setFont(font);
    // Lone characters (every digit, a countdown's colon) are placed as glyphs of the face: drawing
    // a string shapes it anew each time, and countdowns repaint every second. A character the face
    // lacks is drawn as text, which finds it in a fallback face.
    const QRawFont face = QRawFont::fromFont(font);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    forEachRun(text, [&](QStringView run, bool digits) {
        if (!digits && run.size() > 1) {
            painter.drawText(QPointF(x, baseline), run.toString());
            x += tabularRunAdvance(metrics, run);
            return;
        }
        for (const QChar character : run) {
            const double advance = metrics.horizontalAdvance(character);
            const QPointF origin(digits ? x + (cell - advance) / 2 : x, baseline);
            quint32 glyph = 0;
            int count = 1;
            if (face.isValid() && face.glyphIndexesForChars(&character, 1, &glyph, &count) && glyph != 0) {
                glyphs.append(glyph);
                positions.append(origin);
            } else {
                painter.drawText(origin, QString(character));
            }
            x += digits ? cell : advance;
        }
    });
    if (!glyphs.isEmpty()) {
        QGlyphRun placed;
        placed.setRawFont(face);
        placed.setGlyphIndexes(glyphs);
        placed.setPositions(positions);
        painter.drawGlyphRun(QPointF(), placed);
    }
    painter.restore();
}
