/*
 * Draws a switch from the checked state that QAbstractButton keeps, with the thumb's size and
 * place worked out from the widget's height at each paint.
 */
#include "widgets/toggle_switch.h"

#include "widgets/desk/desk.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    // Being checkable makes the base class flip the state on a click; no click handling is needed
    // here.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ToggleSwitch::sizeHint() const
{
    return {44, 24};
}

void ToggleSwitch::setOnTrackColor(const QColor &color)
{
    m_onTrack = color;
    update();
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(isChecked() ? Qt::NoPen : QPen(Desk::controlBorder(), 1));
    painter.setBrush(isChecked() ? m_onTrack.value_or(Desk::primary()) : Desk::sunkenFill());
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // At 44 by 24 the track is 43 by 23 and the thumb 17, which leaves 3 on its near sides: x is
    // 3.5 when off and 43.5 - 3 - 17 = 23.5 when on.
    const double thumb = track.height() - 6;
    const double x = isChecked() ? track.right() - 3 - thumb : track.left() + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QColor(Qt::white) : Desk::mutedText());
    painter.drawEllipse(QRectF(x, track.top() + 3, thumb, thumb));
}
