/*
 * Computes page positions on demand from the summed page heights, the scale and the width, storing
 * no rectangle per page. Lookups by height bisect the pages, which works because their tops and
 * bottoms grow with the index.
 */
#include "screens/file_viewer/pdf_page_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

PdfPageLayout::PdfPageLayout(PdfPageSizes pointSizes, double scale, double viewportWidth)
    : m_sizes(std::move(pointSizes))
{
    setScale(scale, viewportWidth);
}

void PdfPageLayout::setScale(double scale, double viewportWidth)
{
    m_scale = scale;
    // A page wider than the viewport still keeps a gap at both sides.
    m_width = std::max(viewportWidth, m_sizes.widest() * scale + 2 * gap);
}

QRectF PdfPageLayout::pageRect(int index) const
{
    const QSizeF shown = pointSize(index) * m_scale;
    return QRectF(QPointF((m_width - shown.width()) / 2, top(index)), shown);
}

QSizeF PdfPageLayout::contentSize() const
{
    // Gaps do not scale: two pages 100 points high at scale 2 take 3 * 12 + 400 = 436.
    return QSizeF(m_width, gap * (count() + 1) + m_scale * m_sizes.height());
}

template <typename Past> int PdfPageLayout::firstPast(int from, Past past) const
{
    // The answer stays within low and high, and high starts at count(), which is returned when no
    // page passes.
    int low = from;
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (past(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int PdfPageLayout::firstEndingBelow(double y) const
{
    return firstPast(0, [this, y](int index) { return bottom(index) > y; });
}

int PdfPageLayout::pageAt(double y) const
{
    if (count() == 0)
        return -1;
    // Below the last page the search gives count(), which is limited to the last index.
    return std::min(firstEndingBelow(y), count() - 1);
}

std::pair<int, int> PdfPageLayout::pagesIn(double top, double bottom) const
{
    const int first = firstEndingBelow(top);
    // Past the pages starting above the band's bottom, from the first one on.
    const int end = firstPast(first, [this, bottom](int index) { return this->top(index) >= bottom; });
    // The band lies within a gap or outside the column.
    if (first == end)
        return {0, -1};
    return {first, end - 1};
}

QSize PdfPageLayout::renderSize(QSizeF points, double pixelsPerPoint)
{
    // The small subtraction keeps rounding noise from adding a pixel: 200.0000000001 gives 200,
    // not 201.
    return QSize(int(std::ceil(points.width() * pixelsPerPoint - 1e-9)),
        int(std::ceil(points.height() * pixelsPerPoint - 1e-9)));
}
