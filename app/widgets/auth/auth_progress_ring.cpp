/*
 * Draws a three-quarter arc whose start angle comes from an endless animation, started and stopped
 * by the show and hide events.
 */
#include "auth_progress_ring.h"

#include <QPainter>

AuthProgressRing::AuthProgressRing(int side, double stroke, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_stroke(stroke)
    , m_color(std::move(color))
{
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Loading"));
    m_turn.setStartValue(0);
    m_turn.setEndValue(360);
    m_turn.setDuration(900);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void AuthProgressRing::paintRing(QPainter &painter, const QRectF &box, double stroke, const QColor &color, int angle)
{
    // The caller goes on with its own pen and hints after this.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen straddles its path, so half a stroke of inset keeps it in the box: side 16 and
    // stroke 2 give a path 14 wide.
    const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Angles count in sixteenths of a degree, counter-clockwise; the minus sign turns the ring
    // clockwise as the angle grows.
    painter.drawArc(ring, -angle * 16, 270 * 16);
    painter.restore();
}

void AuthProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRing(painter, QRectF(rect()), m_stroke, m_color, m_turn.currentValue().toInt());
}

void AuthProgressRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn.start();
}

void AuthProgressRing::hideEvent(QHideEvent *event)
{
    m_turn.stop();
    QWidget::hideEvent(event);
}
