/*
 * Measures, cuts and paints a single line with the same font, so the size hint and the drawn text
 * agree. The full string stays in m_text and the cut is worked out afresh from the current width
 * at each paint.
 */
#include "desktop/elided_line.h"

#include "ui/app_colors.h"

#include <cmath>
#include <QPainter>

ElidedLine::ElidedLine(const QFont &font, std::function<QColor()> color, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(std::move(color))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void ElidedLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize ElidedLine::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Rounded up, since a width of 83 for a text of 83.2 would already force an ellipsis.
    return QSize(
        static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))), static_cast<int>(std::ceil(metrics.height())));
}

QSize ElidedLine::minimumSizeHint() const
{
    // A minimum width of zero lets a layout squeeze the line below its text's width.
    return QSize(0, sizeHint().height());
}

QString ElidedLine::shownText() const
{
    return QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width());
}

void ElidedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
