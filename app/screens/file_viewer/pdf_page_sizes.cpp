/*
 * Stores page sizes as runs and answers questions about one page by finding its run and
 * multiplying. Appending and extending both finish with endAtCount(), which brings the total
 * height up to date.
 */
#include "screens/file_viewer/pdf_page_sizes.h"

#include <algorithm>

void PdfPageSizes::append(const QList<QSizeF> &sizes)
{
    for (const QSizeF &given : sizes) {
        const QSizeF size(std::min(given.width(), maxSidePoints), std::min(given.height(), maxSidePoints));
        // Exact: a run is pages the process gave the same size.
        const bool sameRun = !m_runs.isEmpty() && m_runs.constLast().size.width() == size.width()
            && m_runs.constLast().size.height() == size.height();
        if (!sameRun) {
            // Closes the previous run first, since m_height becomes the new run's height above.
            endAtCount();
            m_runs.append(Run{m_count, size, m_height});
            m_widest = std::max(m_widest, size.width());
        }
        ++m_count;
    }
    endAtCount();
}

void PdfPageSizes::extendTo(int count)
{
    // With no run there is no size to repeat, and a smaller count never drops pages.
    if (m_runs.isEmpty() || count <= m_count)
        return;
    m_count = count;
    endAtCount();
}

void PdfPageSizes::endAtCount()
{
    if (m_runs.isEmpty())
        return;
    const Run &last = m_runs.constLast();
    // A last run from page 3 with 300 points above, 50 points a page and a count of 5 gives 300 +
    // 2 * 50 = 400.
    m_height = last.above + (m_count - last.first) * last.size.height();
}

const PdfPageSizes::Run &PdfPageSizes::runOf(int index) const
{
    Q_ASSERT(index >= 0 && index < m_count);
    // The last run starting at or before the page.
    const auto after = std::upper_bound(
        m_runs.cbegin(), m_runs.cend(), index, [](int page, const Run &run) { return page < run.first; });
    // The first run starts at page 0, so for a valid index the search never returns the beginning
    // and stepping back is in range.
    return *(after - 1);
}

double PdfPageSizes::heightAbove(int index) const
{
    const Run &run = runOf(index);
    return run.above + (index - run.first) * run.size.height();
}
