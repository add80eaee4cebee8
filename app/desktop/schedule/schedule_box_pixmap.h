#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

// A rounded box of the Schedule page (a block's frame, a tile's card) as the pixmap it paints.
// Stroking a rounded outline costs far more than copying it, and the page repaints hundreds of
// them at once: each look is drawn once, kept in the pixmap cache, and every box holds its own.
class ScheduleBoxPixmap
{
public:
    struct Look
    {
        QSize size;
        qreal radius = 0;
        QRgb fill = 0;
        QRgb border = 0;
        bool dashed = false;
        qreal ratio = 1;
        bool operator==(const Look &) const = default;
    };

    const QPixmap &of(const Look &look);

private:
    Look m_look;
    QPixmap m_pixmap;
};
