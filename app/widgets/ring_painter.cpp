#include "widgets/ring_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QPainter>
#include <QWidget>

namespace {
constexpr double ringUnseenShift = 0.5; // of a pixel along the circle

double ringDiameter(const RingPainter &ring, const QSizeF &size)
{
    return std::max(0.0, std::min(size.width(), size.height()) - 2 * ring.inset);
}

double ringShare(double progress)
{
    return progress > 0 ? std::clamp(progress, 0.0, 1.0) : 0.0;
}
} // namespace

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

bool RingPainter::looksLike(const RingPainter &other, const QSizeF &size) const
{
    if (trackColor != other.trackColor || arcColor != other.arcColor || strokeWidth != other.strokeWidth
        || inset != other.inset)
        return false;
    const double share = ringShare(progress);
    const double otherShare = ringShare(other.progress);
    // An arc that appears or disappears shows its round end even when it is tiny.
    if ((share > 0) != (otherShare > 0))
        return false;
    const double circumference = std::numbers::pi * ringDiameter(*this, size);
    return std::abs(share - otherShare) * circumference < ringUnseenShift;
}

bool RingPicture::isStale(const RingPainter &ring, const QWidget &widget) const
{
    const qreal ratio = widget.devicePixelRatioF();
    return m_picture.isNull() || m_picture.devicePixelRatio() != ratio || m_picture.size() != widget.size() * ratio
        || !ring.looksLike(m_drawn, widget.size());
}

void RingPicture::paint(QPainter &painter, const RingPainter &ring, const QWidget &widget)
{
    if (isStale(ring, widget)) {
        const qreal ratio = widget.devicePixelRatioF();
        m_picture = QPixmap(widget.size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter picturePainter(&m_picture);
        ring.paint(picturePainter, widget.size());
        m_drawn = ring;
    }
    painter.drawPixmap(0, 0, m_picture);
}
