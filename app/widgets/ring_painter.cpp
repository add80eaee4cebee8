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

// How far the arc's end may move and still be drawn again by the boxes of its two ends: over five
// degrees of a 300 px ring, the arc between them bows out by a seventh of a pixel.
constexpr double endCreep = 1.0 / 72;

// The box around the arc's round end at this share, with a pixel to spare for antialiasing.
QRect arcEndBox(const RingPainter &ring, double share, const QSizeF &size)
{
    const double radius = ringDiameter(ring, size) / 2;
    const double angle = 2 * std::numbers::pi * share;
    const QPointF end(size.width() / 2 + radius * std::sin(angle), size.height() / 2 - radius * std::cos(angle));
    const double reach = ring.strokeWidth / 2 + 2;
    return QRectF(end - QPointF(reach, reach), end + QPointF(reach, reach)).toAlignedRect();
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

bool RingPainter::hasStyleOf(const RingPainter &other) const
{
    return trackColor == other.trackColor && arcColor == other.arcColor && strokeWidth == other.strokeWidth
        && inset == other.inset;
}

bool RingPainter::looksLike(const RingPainter &other, const QSizeF &size) const
{
    if (!hasStyleOf(other))
        return false;
    const double share = ringShare(progress);
    const double otherShare = ringShare(other.progress);
    // An arc that appears or disappears shows its round end even when it is tiny.
    if ((share > 0) != (otherShare > 0))
        return false;
    const double circumference = std::numbers::pi * ringDiameter(*this, size);
    return std::abs(share - otherShare) * circumference < ringUnseenShift;
}

bool RingPicture::fits(const QWidget &widget) const
{
    const qreal ratio = widget.devicePixelRatioF();
    return !m_picture.isNull() && m_picture.devicePixelRatio() == ratio && m_picture.size() == widget.size() * ratio;
}

QRect RingPicture::staleArea(const RingPainter &ring, const QWidget &widget) const
{
    if (!fits(widget))
        return widget.rect();
    if (ring.looksLike(m_drawn, widget.size()))
        return {};
    const double share = ringShare(ring.progress);
    const double drawnShare = ringShare(m_drawn.progress);
    const bool onlyTheEndMoved = ring.hasStyleOf(m_drawn) && share > 0 && drawnShare > 0
        && std::abs(share - drawnShare) <= endCreep && widget.width() == widget.height();
    if (!onlyTheEndMoved)
        return widget.rect();
    return (arcEndBox(ring, share, widget.size()) | arcEndBox(ring, drawnShare, widget.size())) & widget.rect();
}

void RingPicture::paint(QPainter &painter, const RingPainter &ring, const QWidget &widget)
{
    const QRect stale = staleArea(ring, widget);
    if (!fits(widget)) {
        const qreal ratio = widget.devicePixelRatioF();
        m_picture = QPixmap(widget.size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        // A new pixmap has no alpha channel until it is filled with a transparent colour; painted
        // clear by a painter instead, it would stay opaque black around the ring.
        m_picture.fill(Qt::transparent);
    }
    if (!stale.isEmpty()) {
        // Drawn again inside the stale box only, the pixels come out as a whole new picture's would.
        QPainter picturePainter(&m_picture);
        picturePainter.setClipRect(stale);
        picturePainter.setCompositionMode(QPainter::CompositionMode_Source);
        picturePainter.fillRect(stale, Qt::transparent);
        picturePainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        ring.paint(picturePainter, widget.size());
        m_drawn = ring;
    }
    painter.drawPixmap(0, 0, m_picture);
}
