#include "widgets/ring_painter.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

void RingPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const QRectF box = QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(trackColor, strokeWidth));
    painter.drawEllipse(box);
    if (!(progress > 0))
        return;
    const double share = std::clamp(progress, 0.0, 1.0);
    painter.setPen(QPen(arcColor, strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles counter-clockwise from 3 o'clock in sixteenths of a degree.
    painter.drawArc(box, 90 * 16, -int(std::lround(share * 360 * 16)));
}

bool RingPainter::shouldRepaint(const RingPainter &old) const
{
    return progress != old.progress || trackColor != old.trackColor;
}
