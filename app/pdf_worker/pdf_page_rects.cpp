#include "pdf_worker/pdf_page_rects.h"

#include "pdf_worker/pdf_worker_protocol.h"

#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>
#include <QPdfSelection>

namespace PdfPageRects {

QList<std::optional<QList<QRectF>>> readPage(
    QPdfDocument &pdf, int page, const QString &text, const QList<Range> &ranges)
{
    QList<std::optional<QList<QRectF>>> rects(ranges.size());
    if (text.isEmpty() || ranges.isEmpty())
        return rects;
    QPdfSearchModel search;
    search.setDocument(&pdf);
    search.setSearchString(text);
    const QList<QPdfLink> found = search.resultsOnPage(page);
    // Our matches never overlap and stop at a page's most; PDFium's may differ in how it folds
    // case or where it goes on after a match. Only the same count in the same order lines up, or
    // the first of its matches on a page where ours stopped at the most.
    const bool capped = ranges.size() == PdfWorkerProtocol::maxMatchesPerPage;
    if (found.size() != ranges.size() && !(capped && found.size() > ranges.size()))
        return rects;
    for (qsizetype at = 0; at < ranges.size(); ++at)
        rects[at] = found.at(at).rectangles();
    return rects;
}

QList<QRectF> readOne(QPdfDocument &pdf, int page, Range range)
{
    QList<QRectF> rects;
    const QList<QPolygonF> bounds = pdf.getSelectionAtIndex(page, range.textIndex, range.length).bounds();
    rects.reserve(bounds.size());
    for (const QPolygonF &bound : bounds)
        rects.append(bound.boundingRect());
    return rects;
}

} // namespace PdfPageRects
