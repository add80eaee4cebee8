#pragma once

#include "pdf_worker/pdf_page_search.h"

#include <chrono>
#include <optional>
#include <QList>
#include <QRectF>
#include <QString>

class QPdfDocument;
class QPdfSearchModel;

// The rectangles, in the page's points, of a search's matches on one page. A match read on its
// own costs a load of the page and its text, so a crowded page would cost its matches times its
// text; Qt PDF's own search of the page reads it once and gives every match's rectangles. Our
// search finds what it finds, in the same order (PdfPageSearch), so where it finds as many matches
// on the page as ours, counted past the most a page reports, its match of each rank is ours of that
// rank. Where the two still differ (a page whose text Qt PDF gives only in part, a character that
// a newer Unicode lower-cases otherwise), every match of the page is read on its own.
namespace PdfPageRects {

using Match = PdfPageSearch::Match;

// One request's matches, paired when the page is read, then handed out in parts: from the one
// wanted first to the last asked, then from the first asked on, each read alone where unpaired.
class PageReading
{
public:
    struct Part
    {
        int first;
        QList<QList<QRectF>> rects;
    };

    // The matches asked for in text order; `wanted` is an index among them, the first otherwise.
    PageReading(
        QPdfDocument &pdf, QPdfSearchModel &search, int page, const QString &searched, QList<Match> asked, int wanted);

    // The next part: at most `most` matches, or those read within `time`, one at least, none
    // past the last asked; the only part of a request without matches is empty.
    Part next(qsizetype most, std::chrono::milliseconds time);
    bool done() const { return m_handedOut == m_asked.size(); }
    // Matches the library's search gave no rectangles for, so far read on their own.
    int readAlone() const { return m_readAlone; }

private:
    QList<QRectF> readOne(Match match) const;

    QPdfDocument &m_pdf;
    int m_page;
    QString m_pageText;
    QList<Match> m_asked;
    QList<std::optional<QList<QRectF>>> m_rects;
    qsizetype m_wanted;
    qsizetype m_handedOut = 0;
    int m_readAlone = 0;
};

} // namespace PdfPageRects
