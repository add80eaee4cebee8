#pragma once

#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// The pictures both account avatars draw from the photo loader. Each asks the loader on first
// use and repaints the widget when the address settles.
namespace AvatarPainting {

// The photo decoded at the side given, clipped to the circle; false while it loads or after it
// failed, so the caller draws its fallback.
bool paintPhoto(QPainter &painter, QWidget *widget, const QRectF &circle, const QString &address, int decodeSide);
// The Google "G" from the static image host, fitted in the box; false when it is not there.
bool paintGoogleLogo(QPainter &painter, QWidget *widget, const QRectF &box);
// Text centred in the circle, scaled to the given pixel size.
void paintInitials(QPainter &painter, const QRectF &circle, const QString &initials, double pixelSize, int weight,
    const QColor &color);

} // namespace AvatarPainting
