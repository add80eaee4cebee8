/*
 * Pairs the asked matches with the library's rectangles in the constructor, by rank in the page's
 * own search, then hands them out through repeated calls of next until done. A match left unpaired
 * is read from the document when its turn comes, so the document must outlive the reading, while
 * the search model is used only during construction.
 */
#include "pdf_worker/pdf_page_rects.h"

#include "pdf_worker/pdf_worker_protocol.h"

#include <algorithm>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <utility>

namespace PdfPageRects {

PageReading::PageReading(
    QPdfDocument &pdf, QPdfSearchModel &search, int page, const QString &searched, QList<Match> asked, int wanted)
    : m_pdf(pdf)
    , m_page(page)
    , m_pageText(pdf.getAllText(page).text())
    , m_asked(std::move(asked))
    , m_rects(m_asked.size())
    , m_wanted(wanted >= 0 && wanted < m_asked.size() ? wanted : 0)
{
    if (m_asked.isEmpty())
        return;
    // The limit bounds the matches kept, not the count, so the comparison below still covers the
    // whole page. A match beyond the limit finds no rank and is read alone.
    const PdfPageSearch::Found ours
        = PdfPageSearch::find(m_pageText, searched, qsizetype(PdfWorkerProtocol::maxMatchesPerPage));
    const QList<QPdfLink> theirs = search.resultsOnPage(page);
    // A character PDFium has no Unicode for (getAllText's U+FFFE) is left out of the text its
    // search reads, which then places the rectangles of the matches after it wrongly.
    if (theirs.size() != ours.count || m_pageText.contains(QChar(0xFFFE)))
        return;
    for (qsizetype at = 0; at < m_asked.size(); ++at) {
        const Match asked = m_asked.at(at);
        // The binary search relies on our matches being in text order.
        const auto rank = std::lower_bound(ours.matches.cbegin(), ours.matches.cend(), asked.textIndex,
            [](const Match &match, int textIndex) { return match.textIndex < textIndex; });
        if (rank != ours.matches.cend() && rank->textIndex == asked.textIndex && rank->length == asked.length)
            m_rects[at] = theirs.at(rank - ours.matches.cbegin()).rectangles();
    }
}

PageReading::Part PageReading::next(qsizetype most, std::chrono::milliseconds time)
{
    const qsizetype count = m_asked.size();
    // With 5 matches and 3 wanted, the first part starts at 3 and can reach 4; the next starts at
    // (3 + 2) % 5 = 0 and ends after 2. A part never wraps, since it names only its first index.
    Part part{int(count > 0 ? (m_wanted + m_handedOut) % count : 0), {}};
    const auto started = std::chrono::steady_clock::now();
    for (qsizetype at = part.first; at < count && !done() && part.rects.size() < most
         && (part.rects.isEmpty() || std::chrono::steady_clock::now() - started < time);
         ++at, ++m_handedOut) {
        std::optional<QList<QRectF>> &rects = m_rects[at];
        if (!rects) {
            rects = readOne(m_asked.at(at));
            ++m_readAlone;
        }
        // Moves the rectangles out and leaves the slot empty, as each match is handed out once.
        part.rects.append(*std::exchange(rects, std::nullopt));
    }
    return part;
}

QList<QRectF> PageReading::readOne(Match match) const
{
    QList<QRectF> rects;
    // Subtracting the length avoids an int overflow that adding it to the index could cause. A
    // match outside the text gives no rectangles but still takes its place in the part.
    if (match.textIndex < 0 || match.length < 1 || match.textIndex > m_pageText.size() - match.length)
        return rects;
    const QList<QPolygonF> bounds = m_pdf.getSelectionAtIndex(m_page, match.textIndex, match.length).bounds();
    rects.reserve(bounds.size());
    for (const QPolygonF &bound : bounds)
        rects.append(bound.boundingRect());
    return rects;
}

} // namespace PdfPageRects
