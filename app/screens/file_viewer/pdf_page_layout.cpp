#include "screens/file_viewer/pdf_page_layout.h"

#include <algorithm>
#include <cmath>

PdfPageLayout::PdfPageLayout(const QList<QSizeF> &pointSizes, double scale, double viewportWidth)
    : m_count(int(pointSizes.size()))
{
    for (int index = 0; index < m_count; ++index) {
        const QSizeF &given = pointSizes.at(index);
        const QSizeF size(std::min(given.width(), maxSidePoints), std::min(given.height(), maxSidePoints));
        if (m_runs.isEmpty() || m_runs.constLast().size != size) {
            m_runs.append(Run{index, size, m_height});
            m_widest = std::max(m_widest, size.width());
        }
        m_height += size.height();
    }
    setScale(scale, viewportWidth);
}

void PdfPageLayout::extendTo(int count)
{
    if (m_runs.isEmpty() || count <= m_count)
        return;
    m_height += (count - m_count) * m_runs.constLast().size.height();
    m_count = count;
}

void PdfPageLayout::setScale(double scale, double viewportWidth)
{
    m_scale = scale;
    m_width = std::max(viewportWidth, m_widest * scale + 2 * gap);
}

const PdfPageLayout::Run &PdfPageLayout::runOf(int index) const
{
    Q_ASSERT(index >= 0 && index < m_count);
    // The last run starting at or before the page.
    const auto after = std::upper_bound(
        m_runs.cbegin(), m_runs.cend(), index, [](int page, const Run &run) { return page < run.first; });
    return *(after - 1);
}

double PdfPageLayout::top(int index) const
{
    const Run &run = runOf(index);
    return gap * (index + 1) + m_scale * (run.above + (index - run.first) * run.size.height());
}

QRectF PdfPageLayout::pageRect(int index) const
{
    const QSizeF shown = pointSize(index) * m_scale;
    return QRectF(QPointF((m_width - shown.width()) / 2, top(index)), shown);
}

QSizeF PdfPageLayout::contentSize() const
{
    return QSizeF(m_width, gap * (count() + 1) + m_scale * m_height);
}

template <typename Past> int PdfPageLayout::firstPast(int from, Past past) const
{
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
    return std::min(firstEndingBelow(y), count() - 1);
}

std::pair<int, int> PdfPageLayout::pagesIn(double top, double bottom) const
{
    const int first = firstEndingBelow(top);
    // Past the pages starting above the band's bottom, from the first one on.
    const int end = firstPast(first, [this, bottom](int index) { return this->top(index) >= bottom; });
    if (first == end)
        return {0, -1};
    return {first, end - 1};
}

QSize PdfPageLayout::renderSize(QSizeF points, double pixelsPerPoint)
{
    return QSize(int(std::ceil(points.width() * pixelsPerPoint - 1e-9)),
        int(std::ceil(points.height() * pixelsPerPoint - 1e-9)));
}
