#include "tabular_figures.h"

#include <optional>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QThread>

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

// A lone character as the face places it: glyph 0 when the face lacks it.
struct FaceChar
{
    double advance = 0;
    quint32 glyph = 0;
};

// What a font gives a countdown, worked out once: measuring a character shapes it anew, and
// countdowns are measured and painted every second.
class Face
{
public:
    Face(const QFont &font, double dpi)
        : m_dpi(dpi)
        , m_metrics(font)
        , m_raw(QRawFont::fromFont(font))
    {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            m_cell = qMax(m_cell, character(QChar(digit)).advance);
    }

    double dpi() const { return m_dpi; }
    const QFontMetricsF &metrics() const { return m_metrics; }
    const QRawFont &raw() const { return m_raw; }
    double cell() const { return m_cell; }

    const FaceChar &character(QChar character)
    {
        const auto found = m_characters.constFind(character.unicode());
        if (found != m_characters.cend())
            return *found;
        FaceChar placed{m_metrics.horizontalAdvance(character), 0};
        int count = 1;
        if (!m_raw.isValid() || !m_raw.glyphIndexesForChars(&character, 1, &placed.glyph, &count))
            placed.glyph = 0;
        return *m_characters.insert(character.unicode(), placed);
    }

    double runAdvance(QStringView run)
    {
        return run.size() == 1 ? character(run.front()).advance : m_metrics.horizontalAdvance(run.toString());
    }

private:
    double m_dpi;
    QFontMetricsF m_metrics;
    QRawFont m_raw;
    double m_cell = 0;
    QHash<char16_t, FaceChar> m_characters;
};

// Fonts belong to the GUI thread: it keeps its faces for good, so none is destroyed after the font
// system, and a window resized through many sizes starts over now and then. Another thread measures
// anew each time.
Face &faceOf(const QFont &font, std::optional<Face> &transient)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0;
    if (!qApp || QThread::currentThread() != qApp->thread())
        return transient.emplace(font, dpi);
    constexpr qsizetype mostFaces = 256;
    static auto *faces = new QHash<QFont, Face>;
    auto found = faces->find(font);
    if (found == faces->end()) {
        if (faces->size() >= mostFaces)
            faces->clear();
        return *faces->emplace(font, font, dpi);
    }
    // A screen of another density measures the font anew.
    if (found->dpi() != dpi)
        *found = Face(font, dpi);
    return *found;
}
double widthIn(Face &face, const QString &text)
{
    double total = 0;
    forEachRun(text, [&](QStringView run, bool digits) {
        total += digits ? face.cell() * static_cast<double>(run.size()) : face.runAdvance(run);
    });
    return total;
}
} // namespace

double TabularFigures::digitCell(const QFont &font)
{
    std::optional<Face> transient;
    return faceOf(font, transient).cell();
}

double TabularFigures::width(const QFont &font, const QString &text)
{
    std::optional<Face> transient;
    return widthIn(faceOf(font, transient), text);
}

void TabularFigures::paint(
    QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QFont &font, const QString &text)
{
    std::optional<Face> transient;
    Face &face = faceOf(font, transient);
    const QFontMetricsF &metrics = face.metrics();
    const double cell = face.cell();
    const double total = widthIn(face, text);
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
    // a string shapes it anew each time. A character the face lacks is drawn as text, which finds
    // it in a fallback face.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    forEachRun(text, [&](QStringView run, bool digits) {
        if (!digits && run.size() > 1) {
            painter.drawText(QPointF(x, baseline), run.toString());
            x += face.runAdvance(run);
            return;
        }
        for (const QChar character : run) {
            const FaceChar &placed = face.character(character);
            const QPointF origin(digits ? x + (cell - placed.advance) / 2 : x, baseline);
            if (placed.glyph != 0) {
                glyphs.append(placed.glyph);
                positions.append(origin);
            } else {
                painter.drawText(origin, QString(character));
            }
            x += digits ? cell : placed.advance;
        }
    });
    if (!glyphs.isEmpty()) {
        QGlyphRun placed;
        placed.setRawFont(face.raw());
        placed.setGlyphIndexes(glyphs);
        placed.setPositions(positions);
        painter.drawGlyphRun(QPointF(), placed);
    }
    painter.restore();
}
