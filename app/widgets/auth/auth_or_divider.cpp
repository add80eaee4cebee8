/*
 * Paints two line segments that leave a gap for a centred text, measured anew on each paint with
 * the same font that draws it.
 */
#include "auth_or_divider.h"

#include "auth_style.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr double textGap = 12;
QFont textFont()
{
    return Fonts::text(13, 500);
}
} // namespace

AuthOrDivider::AuthOrDivider(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AuthOrDivider::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    update();
}

QSize AuthOrDivider::sizeHint() const
{
    return QSize(200, static_cast<int>(QFontMetricsF(textFont()).height()) + 4);
}

void AuthOrDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetricsF metrics(textFont());
    const double textWidth = metrics.horizontalAdvance(m_text);
    const double middle = height() / 2.0;
    // In a widget 300 wide, a text 100 wide ends the left line at 88 and starts the right one at
    // 212.
    const double left = (width() - textWidth) / 2 - textGap;
    const double right = (width() + textWidth) / 2 + textGap;
    painter.setPen(QPen(AppColors::overlay(0.14), 1));
    // The clamps keep both lines inside the widget: when the text is wider than the space, each
    // shrinks to zero length.
    painter.drawLine(QPointF(0, middle), QPointF(std::max(0.0, left), middle));
    painter.drawLine(QPointF(std::min<double>(width(), right), middle), QPointF(width(), middle));
    painter.setFont(textFont());
    painter.setPen(AuthColors::muted());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}
