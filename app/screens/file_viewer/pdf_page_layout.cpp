#include "screens/file_viewer/pdf_page_layout.h"

#include <algorithm>
#include <cmath>

PdfPageLayout::PdfPageLayout(QList<QSizeF> pointSizes, double scale, double viewportWidth)
{
    double widest = 0;
    for (const QSizeF &size : pointSizes)
        widest = std::max(widest, size.width() * scale);
    const double width = std::max(viewportWidth, widest + 2 * gap);
    double y = gap;
    m_rects.reserve(pointSizes.size());
    for (const QSizeF &size : pointSizes) {
        const QSizeF shown = size * scale;
        m_rects.append(QRectF(QPointF((width - shown.width()) / 2, y), shown));
        y += shown.height() + gap;
    }
    m_content = QSizeF(width, y);
}

int PdfPageLayout::pageAt(double y) const
{
    if (m_rects.isEmpty())
        return -1;
    const auto below = std::lower_bound(
        m_rects.begin(), m_rects.end(), y, [](const QRectF &rect, double height) { return rect.bottom() <= height; });
    return below == m_rects.end() ? count() - 1 : int(below - m_rects.begin());
}

std::pair<int, int> PdfPageLayout::pagesIn(double top, double bottom) const
{
    const auto first = std::lower_bound(
        m_rects.begin(), m_rects.end(), top, [](const QRectF &rect, double height) { return rect.bottom() <= height; });
    const auto end = std::lower_bound(
        first, m_rects.end(), bottom, [](const QRectF &rect, double height) { return rect.top() < height; });
    if (first == end)
        return {0, -1};
    return {int(first - m_rects.begin()), int(end - m_rects.begin()) - 1};
}

QSize PdfPageLayout::renderSize(QSizeF points, double pixelsPerPoint)
{
    return QSize(int(std::ceil(points.width() * pixelsPerPoint - 1e-9)),
        int(std::ceil(points.height() * pixelsPerPoint - 1e-9)));
}
