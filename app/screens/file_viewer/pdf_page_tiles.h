#pragma once

#include <functional>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

class QPainter;

// The rendered images of a document's pages, each a part of a page rendered whole at a size in
// device pixels. A page of an ordinary size is rendered whole; a larger one (zoomed in, or on a
// dense screen) only in the tiles the screen shows of it, so no image is ever much larger than
// the screen and a page of hundreds of megabytes is never made. Images of an older size stay,
// drawn stretched, until newer ones cover them or they are dropped.
class PdfPageTiles final
{
public:
    // A page rendered larger than this, either way or in all, is rendered in tiles.
    static constexpr int wholePageSide = 4096;
    static constexpr qint64 wholePagePixels = 4ll << 20;
    static constexpr int tileSide = 1024;

    struct Tile
    {
        int pageIndex;
        QSize pageSize;
        QRect part;
        QImage image; // null when the part could not be rendered: it is not asked for again
    };

    static bool isTiled(QSize pageSize);
    // The parts to render of the page at the size for the area of it (in the same pixels): the
    // whole page, or the tiles that meet the area; none when the area is empty.
    static QList<QRect> partsFor(QSize pageSize, const QRect &area);

    bool contains(int pageIndex, QSize pageSize, const QRect &part) const;
    // Whether anything of the page has come, drawn or found undrawable.
    bool hasPage(int pageIndex) const;
    // A whole page replaces the page's other whole renders, which it covers.
    void insert(Tile tile);
    // Keeps the tiles for which `keep` holds; then, past the bytes, drops first those that are not
    // `current`, then the ones at the largest `distance`.
    void prune(const std::function<bool(const Tile &)> &keep, qint64 maxBytes,
        const std::function<bool(const Tile &)> &current, const std::function<double(const Tile &)> &distance);
    // The page's image rendered whole at the latest size, if any.
    const QImage *wholePage(int pageIndex) const;
    qint64 bytes() const;
    int count() const { return int(m_tiles.size()); }
    const QList<Tile> &tiles() const { return m_tiles; }

    // Draws the page's images into the page's rectangle: older sizes stretched first, then the
    // current one over them in the painter's device pixels.
    void paint(QPainter &painter, int pageIndex, const QRectF &pageRect, QSize current) const;

    // Where a part of a page rendered at the size lies in the page's rectangle.
    static QRectF placed(const QRectF &pageRect, QSize pageSize, const QRect &part);

private:
    QList<Tile> m_tiles;
};
