/*
 * Decides which rectangles of a PDF page to render, keeps the rendered images in one list and
 * draws them into the page's rectangle on screen. The list's order matters: insert appends, so
 * paint lets later images cover earlier ones, and prune, when over its budget, reorders the list
 * and cuts from its end. A tile with a null image stays listed as an answer that came: contains
 * and hasPage count it, while wholePage and paint pass it over.
 */
#include "screens/file_viewer/pdf_page_tiles.h"

#include <algorithm>
#include <QPainter>

bool PdfPageTiles::isTiled(QSize pageSize)
{
    // The product is taken in 64 bits, as two large sides could overflow an int. A 3000 x 2000
    // page has both sides under 4096 but 6,000,000 pixels, more than 4,194,304, so it is tiled.
    return pageSize.width() > wholePageSide || pageSize.height() > wholePageSide
        || qint64(pageSize.width()) * pageSize.height() > wholePagePixels;
}

QList<QRect> PdfPageTiles::partsFor(QSize pageSize, const QRect &area)
{
    const QRect page(QPoint(), pageSize);
    const QRect wanted = area.intersected(page);
    if (wanted.isEmpty())
        return {};
    if (!isTiled(pageSize))
        return {page};
    QList<QRect> parts;
    // QRect's right and bottom are the last pixels inside, so both loops include them: an area
    // from x 1000, 100 wide, ends at 1099 and needs columns 0 and 1. The cut against the page
    // trims edge tiles: on a page 5000 wide, column 4 is 904 wide.
    for (int row = wanted.top() / tileSide; row <= wanted.bottom() / tileSide; ++row)
        for (int column = wanted.left() / tileSide; column <= wanted.right() / tileSide; ++column)
            parts.append(QRect(column * tileSide, row * tileSide, tileSide, tileSide).intersected(page));
    return parts;
}

bool PdfPageTiles::contains(int pageIndex, QSize pageSize, const QRect &part) const
{
    return std::any_of(m_tiles.cbegin(), m_tiles.cend(), [&](const Tile &tile) {
        return tile.pageIndex == pageIndex && tile.pageSize == pageSize && tile.part == part;
    });
}

bool PdfPageTiles::hasPage(int pageIndex) const
{
    return std::any_of(m_tiles.cbegin(), m_tiles.cend(), [&](const Tile &tile) { return tile.pageIndex == pageIndex; });
}

void PdfPageTiles::insert(Tile tile)
{
    const auto whole = [](const Tile &of) { return of.part == QRect(QPoint(), of.pageSize); };
    // A failed whole render does not push out an older whole image, which can then still be drawn
    // stretched.
    m_tiles.removeIf([&](const Tile &old) {
        return old.pageIndex == tile.pageIndex
            && ((old.pageSize == tile.pageSize && old.part == tile.part)
                || (whole(tile) && !tile.image.isNull() && whole(old)));
    });
    m_tiles.append(std::move(tile));
}

void PdfPageTiles::prune(const std::function<bool(const Tile &)> &keep, qint64 maxBytes,
    const std::function<bool(const Tile &)> &current, const std::function<double(const Tile &)> &distance)
{
    m_tiles.removeIf([&](const Tile &tile) { return !keep(tile); });
    qint64 held = bytes();
    if (held <= maxBytes)
        return;
    // The ones to give up first come last: other sizes, then the farthest.
    std::stable_sort(m_tiles.begin(), m_tiles.end(), [&](const Tile &a, const Tile &b) {
        const bool aCurrent = current(a);
        if (aCurrent != current(b))
            return aCurrent;
        return distance(a) < distance(b);
    });
    // A null image holds no bytes, so dropping one frees nothing and the loop goes on to the next.
    while (held > maxBytes && !m_tiles.isEmpty()) {
        held -= m_tiles.constLast().image.sizeInBytes();
        m_tiles.removeLast();
    }
}

const QImage *PdfPageTiles::wholePage(int pageIndex) const
{
    const QImage *found = nullptr;
    for (const Tile &tile : m_tiles)
        if (tile.pageIndex == pageIndex && tile.part == QRect(QPoint(), tile.pageSize) && !tile.image.isNull())
            found = &tile.image;
    return found;
}

qint64 PdfPageTiles::bytes() const
{
    qint64 total = 0;
    for (const Tile &tile : m_tiles)
        total += tile.image.sizeInBytes();
    return total;
}

QRectF PdfPageTiles::placed(const QRectF &pageRect, QSize pageSize, const QRect &part)
{
    // A page rendered 2000 wide and shown 500 wide scales by 0.25: a part at x 1024, 976 wide,
    // lands 256 from the page's left edge, 244 wide.
    const double x = pageRect.width() / pageSize.width();
    const double y = pageRect.height() / pageSize.height();
    return QRectF(pageRect.x() + part.x() * x, pageRect.y() + part.y() * y, part.width() * x, part.height() * y);
}

void PdfPageTiles::paint(QPainter &painter, int pageIndex, const QRectF &pageRect, QSize current) const
{
    for (const Tile &tile : m_tiles)
        if (tile.pageIndex == pageIndex && !tile.image.isNull() && tile.pageSize != current)
            painter.drawImage(placed(pageRect, tile.pageSize, tile.part), tile.image);
    // The current size pixel for pixel from the page's corner on a whole device pixel: a plain
    // copy, where a stretch by the few hundredths the render size was rounded up by would
    // resample the whole screen at every paint.
    const double ratio = painter.device()->devicePixelRatioF();
    // At ratio 1.5 a page corner at (10.5, 20) is (15.75, 30) in device pixels and rounds to (16,
    // 30).
    const QPoint corner = (pageRect.topLeft() * ratio).toPoint();
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    // The render is rounded up to whole pixels: what lies past the page's edge is not drawn.
    painter.setClipRect(QRectF(pageRect.topLeft() * ratio, pageRect.size() * ratio), Qt::IntersectClip);
    for (const Tile &tile : m_tiles)
        if (tile.pageIndex == pageIndex && !tile.image.isNull() && tile.pageSize == current)
            painter.drawImage(corner + tile.part.topLeft(), tile.image);
    painter.restore();
}
