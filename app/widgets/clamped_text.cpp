/*
 * Wraps and paints a short text, working the lines out anew from the text and width when asked.
 * Height and painting both go through linesFor and lineSpacing, so the height reported to the
 * layout matches what is drawn.
 */
#include "widgets/clamped_text.h"

#include "ui/app_colors.h"
#include "widgets/clamped_lines.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

ClampedText::ClampedText(const QString &text, int maxLines, const QFont &font, std::function<QColor()> color,
    std::optional<double> lineHeight, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(qMax(1, maxLines))
    , m_font(font)
    , m_color(std::move(color))
    , m_lineHeight(lineHeight)
{
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The colour function is called while painting, so a repaint is enough to pick up the new
    // theme.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void ClampedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The new text may take another number of lines, so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

// With a line height the font must be sized in pixels, as pixelSize() is -1 for a font sized in
// points. A height of 1.5 on a 14 pixel font gives 21.
double ClampedText::lineSpacing() const
{
    return m_lineHeight ? *m_lineHeight * m_font.pixelSize() : QFontMetricsF(m_font).lineSpacing();
}

QStringList ClampedText::linesFor(int width) const
{
    // Line breaks inside the text count as spaces: a preview is one run of words.
    return clampedLines(m_text.simplified(), m_font, qMax(1, width), m_maxLines);
}

// Empty text still takes one line.
int ClampedText::heightForWidth(int width) const
{
    const qsizetype count = qMax<qsizetype>(1, linesFor(width).size());
    return int(std::ceil(lineSpacing() * double(count)));
}

// One line's width, capped at 320: a text 500 wide asks for 320 and the height it wraps to there.
QSize ClampedText::sizeHint() const
{
    const int width = int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(m_text)));
    return QSize(qMin(width, 320), heightForWidth(qMin(width, 320)));
}

QSize ClampedText::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(lineSpacing())));
}

void ClampedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color());
    const double spacing = lineSpacing();
    double top = 0;
    for (const QString &line : linesFor(width())) {
        painter.drawText(QRectF(0, top, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += spacing;
    }
}
