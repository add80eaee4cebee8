#include "pdf_worker/pdf_page_rects.h"

#include <algorithm>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QStringView>

namespace PdfPageRects {

namespace {

// Characters of the page that Qt PDF's search quotes before and after its match, counted from
// the characters it finds at its first rectangle's top left and its last one's top right.
constexpr int contextChars = 64;
// Matches of PDFium that may lie between two of ours (across a line's end, or on a capped page
// past where we stopped) before ours is read on its own.
constexpr qsizetype lookAhead = 8;

// The page's text as the search quotes it: without carriage returns, a line feed shown as ⏎.
// PDFium counts characters as UTF-16 does, a surrogate pair as two.
class PageText
{
public:
    explicit PageText(const QString &text)
        : m_text(text)
    {
        m_quotedAt.reserve(text.size() + 1);
        m_unitOf.reserve(text.size());
        m_quoted.reserve(text.size());
        for (qsizetype unit = 0; unit < text.size(); ++unit) {
            m_quotedAt.append(m_quoted.size());
            if (text.at(unit) == u'\r')
                continue;
            m_unitOf.append(unit);
            m_quoted.append(text.at(unit) == u'\n' ? QChar(0x23CE) : text.at(unit));
        }
        m_quotedAt.append(m_quoted.size());
    }

    // Whether the search's match, quoted as `before`, its characters and `after`, is the one at
    // `range`: the quote lies around our range where the characters at its rectangles' corners
    // would put it, and it is cut on at least one side, so that where it begins or ends is known.
    // Unless both searches found the same matches, the quote must lie nowhere else on the page:
    // text that repeats around matches that are not the same (ΝΟΜΟΣ and ΝΟΜΟς amid the same
    // lines) quotes alike.
    bool isQuotedAt(Range range, QStringView before, QStringView after, bool sameMatches) const
    {
        if (before.isEmpty() && after.isEmpty())
            return false;
        // The character at the first rectangle's top left is the match's first, or the one before
        // it when their boxes touch; then only the quote's end tells where the match lies.
        return isQuotedFrom(range, range.textIndex, before, after, sameMatches)
            || isQuotedFrom(range, range.textIndex - 1, before, after, sameMatches);
    }

private:
    bool isQuotedFrom(Range range, int topLeft, QStringView before, QStringView after, bool sameMatches) const
    {
        const int start = std::max(0, topLeft - contextChars);
        const qsizetype from = m_quotedAt.at(start);
        const qsizetype to = from + before.size() + range.length + after.size();
        if (to > m_quoted.size())
            return false;
        const QStringView quoted(m_quoted);
        if (quoted.sliced(from, before.size()) != before
            || quoted.sliced(from + before.size() + range.length, after.size()) != after)
            return false;
        if (!sameMatches && !occursOnce(before) && !occursOnce(after))
            return false;
        const bool startTold = start > 0 && topLeft == range.textIndex;
        if (to == m_quoted.size())
            return startTold;
        // The quote ends that many characters past the one at its last rectangle's top right,
        // which is the match's last; a carriage return it ended with is not in the quote.
        const qsizetype end = m_unitOf.at(to - 1);
        const qsizetype last = range.textIndex + range.length - 1;
        return last == end - contextChars
            || (end + 1 < m_text.size() && m_text.at(end + 1) == u'\r' && last == end + 1 - contextChars);
    }

    bool occursOnce(QStringView part) const
    {
        const QStringView quoted(m_quoted);
        const qsizetype first = part.isEmpty() ? -1 : quoted.indexOf(part);
        return first >= 0 && quoted.indexOf(part, first + 1) < 0;
    }

    const QString &m_text;
    // Per UTF-16 unit, and one past the end: where it is, or would be, in the quoted text.
    QList<qsizetype> m_quotedAt;
    // Per character of the quoted text: its unit in the page's text.
    QList<qsizetype> m_unitOf;
    QString m_quoted;
};

// Whether PDFium's search finds the text for the searched one: each character lower-cased alike.
bool lowered(QStringView text, QStringView searched)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at).toLower() != searched.at(at).toLower())
            return false;
    }
    return true;
}

bool fits(const QString &pageText, Range range)
{
    return range.textIndex >= 0 && range.length > 0 && range.textIndex <= pageText.size() - range.length;
}

} // namespace

QList<std::optional<QList<QRectF>>> readPage(
    QPdfSearchModel &search, int page, const QString &pageText, const QList<Range> &ranges)
{
    QList<std::optional<QList<QRectF>>> rects(ranges.size());
    if (pageText.isEmpty() || ranges.isEmpty())
        return rects;
    const QString searched = search.searchString();
    if (std::any_of(ranges.cbegin(), ranges.cend(),
            [&](Range range) { return !fits(pageText, range) || range.length != searched.size(); }))
        return rects;
    const QList<QPdfLink> found = search.resultsOnPage(page);
    const PageText text(pageText);
    // As many matches, each of ours one that PDFium finds too: the same matches, in the same order.
    const bool sameMatches
        = found.size() == ranges.size() && std::all_of(ranges.cbegin(), ranges.cend(), [&](Range range) {
              return lowered(QStringView(pageText).sliced(range.textIndex, range.length), searched);
          });
    // Both go in text order: each of ours takes the first of PDFium's next few matches that is
    // shown to be the same; when they found the same, the one at its own place only.
    qsizetype next = 0;
    for (qsizetype at = 0; at < ranges.size(); ++at) {
        const Range range = ranges.at(at);
        const qsizetype first = sameMatches ? at : next;
        const qsizetype end = std::min(found.size(), sameMatches ? at + 1 : next + lookAhead);
        for (qsizetype candidate = first; candidate < end; ++candidate) {
            const QPdfLink &link = found.at(candidate);
            if (text.isQuotedAt(range, link.contextBefore(), link.contextAfter(), sameMatches)) {
                rects[at] = link.rectangles();
                next = candidate + 1;
                break;
            }
        }
    }
    return rects;
}

QList<QRectF> readOne(QPdfDocument &pdf, int page, const QString &pageText, Range range)
{
    QList<QRectF> rects;
    if (!fits(pageText, range))
        return rects;
    const QList<QPolygonF> bounds = pdf.getSelectionAtIndex(page, range.textIndex, range.length).bounds();
    rects.reserve(bounds.size());
    for (const QPolygonF &bound : bounds)
        rects.append(bound.boundingRect());
    return rects;
}

} // namespace PdfPageRects
