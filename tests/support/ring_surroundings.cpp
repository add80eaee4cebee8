/*
 * Grabs the root widget once and collects the distinct colours in the ring's square, leaving out
 * the pixels the stroke can touch.
 */
#include "ring_surroundings.h"

#include <algorithm>
#include <QImage>
#include <QLineF>
#include <QWidget>

QList<QRgb> coloursAroundRing(QWidget &root, const QWidget &ring, double strokeReach)
{
    const QImage picture = root.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Widget coordinates serve as pixel coordinates below, which holds at a device pixel ratio of
    // 1.
    const QRect square(ring.mapTo(&root, QPoint(0, 0)), ring.size());
    const QPointF centre = QRectF(square).center();
    QList<QRgb> colours;
    // With a strokeReach of 10, pixels whose middle is 11.5 or more from the centre are sampled.
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            // A pixel's middle; antialiasing reaches a pixel beyond the stroke.
            if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() < strokeReach + 1.5)
                continue;
            const QRgb colour = picture.pixel(x, y);
            if (!colours.contains(colour))
                colours.append(colour);
        }
    }
    return colours;
}
