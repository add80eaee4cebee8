/*
 * Paints an answer card whose text, with an optional colour dot in front, is centred as one group.
 * setChoice() stores the content and asks for a repaint, and paintEvent() measures and places it
 * anew each time.
 */
#include "games/views/micro_challenge/micro_choice_tile.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QPainter>

MicroChoiceTile::MicroChoiceTile(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MicroChoiceTile::setChoice(const QString &text, std::optional<QColor> dot)
{
    setText(text);
    setAccessibleName(text);
    m_dot = dot;
    update();
}

QSize MicroChoiceTile::sizeHint() const
{
    return {140, 56};
}

void MicroChoiceTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the 1 px outline on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(AppColors::overlay(0.12), 1));
    painter.setBrush(AppColors::overlay(isDown() ? 0.12 : 0.06));
    painter.drawRoundedRect(box, 14, 14);

    // Text beside a dot is set smaller, 16 against 22 without one.
    const QFont font = Fonts::text(m_dot ? 16 : 22, 700);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    const int dotSide = m_dot ? 14 : 0;
    const int gap = m_dot ? 10 : 0;
    // In a 140 px tile with a dot and 56 px of text the group is 14 + 10 + 56 = 80 px wide, so the
    // dot starts at 30 and the text at 54.
    const double left = (width() - (dotSide + gap + textWidth)) / 2.0;
    if (m_dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_dot);
        painter.drawEllipse(QRectF(left, (height() - dotSide) / 2.0, dotSide, dotSide));
    }
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(left + dotSide + gap, 0, textWidth + 1, height()), Qt::AlignVCenter, text());
}
