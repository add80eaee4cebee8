/*
 * Draws a rounded box once per look and reuses the pixmap, first from the member and then from
 * QPixmapCache, which other instances share. The returned reference is to the member, so a later
 * call with another look changes what it shows.
 */
#include "desktop/schedule/schedule_box_pixmap.h"

#include <QPainter>
#include <QPixmapCache>

using namespace Qt::StringLiterals;

const QPixmap &ScheduleBoxPixmap::of(const Look &look)
{
    if (look == m_look && !m_pixmap.isNull())
        return m_pixmap;
    m_look = look;
    // Every field that affects the drawing has to be in the key, or different looks would share
    // one pixmap.
    const QString key = u"schedule_box_%1_%2_%3_%4_%5_%6_%7"_s.arg(look.size.width())
                            .arg(look.size.height())
                            .arg(look.radius)
                            .arg(look.fill)
                            .arg(look.border)
                            .arg(look.dashed)
                            .arg(look.ratio);
    if (QPixmapCache::find(key, &m_pixmap))
        return m_pixmap;
    m_pixmap = QPixmap(look.size * look.ratio);
    m_pixmap.setDevicePixelRatio(look.ratio);
    m_pixmap.fill(Qt::transparent);
    QPainter painter(&m_pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen outline(QColor::fromRgba(look.border), 1);
    if (look.dashed)
        outline.setDashPattern({4, 3});
    painter.setPen(outline);
    painter.setBrush(QColor::fromRgba(look.fill));
    // The half-pixel inset keeps the 1-wide outline inside: for a width of 100 it runs from 0.5 to
    // 99.5 and covers 0 to 100.
    painter.drawRoundedRect(
        QRectF(QPointF(0, 0), QSizeF(look.size)).adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
    painter.end();
    QPixmapCache::insert(key, m_pixmap);
    return m_pixmap;
}
