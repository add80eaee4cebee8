/*
 * Measures and paints a capsule whose content runs from left to right: dot, icon, label. The size
 * policy is fixed, so sizeHint is the pill's real size, and paintEvent has to advance by the same
 * widths and gaps that sizeHint adds up. Colours missing from the style fall back to the desk
 * palette when they are asked for, not when the pill is built.
 */
#include "desk_pill.h"

#include "desk.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/tabular_figures.h"

#include <cmath>
#include <QPainter>

namespace {
constexpr int pillHeight = 32;
constexpr double pillPaddingX = 12;
constexpr double pillDot = 8;
constexpr double dotGap = 8;
constexpr double iconSize = 16;
constexpr double pillIconGap = 6;

QFont pillLabelFont()
{
    return Fonts::text(13, 600);
}
} // namespace

DeskPill::DeskPill(const QString &label, Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLabel(label);
}

void DeskPill::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(label);
    // With a fixed policy only a new size hint can make the layout widen or narrow the pill for
    // the new text.
    updateGeometry();
    update();
}

QColor DeskPill::labelColor() const
{
    return m_style.textColor.value_or(Desk::text());
}

QColor DeskPill::iconPaintColor() const
{
    // The fallback goes through labelColor, so a style that sets only textColor colours the icon
    // with it too.
    return m_style.iconColor.value_or(labelColor());
}

QColor DeskPill::fillColor() const
{
    return m_style.background.value_or(Desk::surface());
}

QSize DeskPill::sizeHint() const
{
    // A label 40.3 wide with a dot and an icon takes 24 + 40.3 + 16 + 22 = 102.3, rounded up to
    // 103 so that the text is not cut.
    double width = 2 * pillPaddingX + TabularFigures::width(pillLabelFont(), m_label);
    if (m_style.dotColor)
        width += pillDot + dotGap;
    if (m_style.icon)
        width += iconSize + pillIconGap;
    return QSize(static_cast<int>(std::ceil(width)), pillHeight);
}

void DeskPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one pixel pen is centred on its path; half a pixel of inset keeps the whole line inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    double x = pillPaddingX;
    const double midY = pillHeight / 2.0;
    if (m_style.dotColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_style.dotColor);
        painter.drawEllipse(QRectF(x, midY - pillDot / 2, pillDot, pillDot));
        x += pillDot + dotGap;
    }
    if (m_style.icon) {
        MaterialIcons::paint(
            painter, QRectF(x, midY - iconSize / 2, iconSize, iconSize), *m_style.icon, iconSize, iconPaintColor());
        x += iconSize + pillIconGap;
    }
    painter.setPen(labelColor());
    TabularFigures::paint(
        painter, QRectF(x, 0, width() - x, pillHeight), Qt::AlignLeft | Qt::AlignVCenter, pillLabelFont(), m_label);
}
