/*
 * Paints avatar parts from pictures that may still be on their way. A paint call asks the shared
 * loader for the picture; while it loads, the widget is subscribed to the loader's settled signal
 * and the call returns false, so the caller can draw something else in the meantime. When the
 * address settles, the widget repaints and the same call finds the picture or the failure. Painter
 * state is saved and restored around each drawing.
 */
#include "widgets/profile_avatar_button/avatar_painting.h"

#include "ui/fonts.h"
#include "widgets/profile_avatar_button/avatar_photo_loader.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

namespace {

// Repaints the widget once the address settles; one connection per widget and address.
void repaintWhenSettled(QWidget *widget, const QString &address)
{
    // A dynamic property on the widget marks the address as watched. Painting can happen many
    // times during one load, and without the mark each pass would add another connection.
    const QString key = QStringLiteral("avatarWatch:") + address;
    if (widget->property(key.toUtf8().constData()).toBool())
        return;
    widget->setProperty(key.toUtf8().constData(), true);
    // The widget is the connection's context, so the connection ends when the widget is destroyed
    // and the captured pointer is not used after that.
    QObject::connect(
        &AvatarPhotoLoader::instance(), &AvatarPhotoLoader::settled, widget, [widget, address](const QString &settled) {
            if (settled == address)
                widget->update();
        });
}

QImage loadedPicture(QWidget *widget, const QString &address, int side)
{
    AvatarPhotoLoader &loader = AvatarPhotoLoader::instance();
    const AvatarPhotoLoader::State state = loader.request(address);
    // A watch is needed only while loading: an address that is ready or failed does not settle
    // again.
    if (state == AvatarPhotoLoader::State::loading)
        repaintWhenSettled(widget, address);
    return state == AvatarPhotoLoader::State::ready ? loader.picture(address, side) : QImage();
}

} // namespace

namespace AvatarPainting {

bool paintPhoto(QPainter &painter, QWidget *widget, const QRectF &circle, const QString &address, int decodeSide)
{
    const QImage picture = loadedPicture(widget, address, decodeSide);
    if (picture.isNull())
        return false;
    painter.save();
    QPainterPath clip;
    clip.addEllipse(circle);
    // The picture is a square, so the clip is what makes it round; the restore below lifts it
    // again for the caller's later drawing.
    painter.setClipPath(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(circle, picture);
    painter.restore();
    return true;
}

bool paintGoogleLogo(QPainter &painter, QWidget *widget, const QRectF &box)
{
    // Decoded in device pixels to stay sharp: a box of 18 at a ratio of 1.5 asks for 27. The lower
    // bound of 1 below covers an empty box, as the loader gives no picture for side 0.
    const int side = int(std::lround(std::max(box.width(), box.height()) * widget->devicePixelRatioF()));
    const QImage logo = loadedPicture(widget, AvatarPhotoLoader::googleLogoAddress(), std::max(side, 1));
    if (logo.isNull())
        return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, logo);
    painter.restore();
    return true;
}

void paintInitials(
    QPainter &painter, const QRectF &circle, const QString &initials, double pixelSize, int weight, const QColor &color)
{
    // Keeps the caller's font and pen from being replaced by the ones set here.
    painter.save();
    painter.setFont(Fonts::text(pixelSize, weight));
    painter.setPen(color);
    painter.drawText(circle, Qt::AlignCenter, initials);
    painter.restore();
}

} // namespace AvatarPainting
