#include "screens/file_viewer/pdf_text_searcher.h"

#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_match_marks.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include <algorithm>
#include <QPainter>
#include <QScrollBar>

PdfTextSearcher::PdfTextSearcher(PdfDocumentView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_pageCount(view->pageCount())
{
    listenTo(view->worker());
    connect(view, &PdfDocumentView::reopened, this, &PdfTextSearcher::onReopened);
    connect(view, &PdfDocumentView::failed, this, &PdfTextSearcher::onEnded);
    connect(view, &PdfDocumentView::closing, this, [this] {
        stop();
        m_worker = nullptr;
    });
}

PdfTextSearcher::~PdfTextSearcher()
{
    cancelRunning();
}

void PdfTextSearcher::listenTo(PdfWorkerProcess *worker)
{
    m_worker = worker;
    if (m_worker) {
        connect(m_worker, &PdfWorkerProcess::found, this, &PdfTextSearcher::onFound);
        connect(m_worker, &PdfWorkerProcess::rectsRead, this, &PdfTextSearcher::onRects);
    }
}

void PdfTextSearcher::startSearch(const QString &text)
{
    stop();
    if (text.isEmpty() || !m_view || !m_view->isReady()) {
        Q_EMIT changed();
        return;
    }
    m_text = text;
    m_running = true;
    // A process that has ended is being replaced: the search goes to the new one once it is open.
    if (m_worker && m_worker->isRunning())
        m_tag = m_worker->search(text);
    Q_EMIT changed();
}

void PdfTextSearcher::reset()
{
    stop();
    Q_EMIT changed();
}

void PdfTextSearcher::cancelRunning()
{
    // The process need not go on with a search nobody reads, nor with rectangles still to come.
    if (m_worker && (m_running || m_rectPagesAsked.size() != m_rectPagesDone.size()))
        m_worker->search(QString());
}

void PdfTextSearcher::stop()
{
    cancelRunning();
    m_tag = 0;
    m_running = false;
    m_cut = false;
    m_matches.clear();
    m_current.reset();
    m_rectPagesAsked.clear();
    m_rectPagesDone.clear();
    m_rectsFrom.clear();
    m_rectsCome.clear();
    m_marks.clear();
    m_revealPending = false;
    if (m_view)
        m_view->viewport()->update();
}

void PdfTextSearcher::onFound(quint32 tag, int nextPage, const QList<PdfTextMatch> &matches, const QList<int> &cutPages)
{
    if (tag != m_tag || !m_running)
        return;
    const bool first = m_matches.isEmpty() && !matches.isEmpty();
    const qsizetype room = maxMatches - m_matches.size();
    m_cut = m_cut || !cutPages.isEmpty() || matches.size() > room;
    const bool full = matches.size() >= room;
    m_matches.append(matches.first(std::min(room, matches.size())));
    if (nextPage >= m_pageCount || full)
        m_running = false;
    if (full && m_worker) {
        // Ending the search there drops the rectangles on their way too: they are asked again,
        // under the end's tag, so that no answer to the older requests is taken for them.
        m_tag = m_worker->search(QString());
        askRectsAgain();
    }
    if (first)
        goTo(0);
    else if (!matches.isEmpty() && m_view)
        m_view->viewport()->update();
    Q_EMIT changed();
}

void PdfTextSearcher::onEnded()
{
    if (!m_running)
        return;
    m_running = false;
    Q_EMIT changed();
}

void PdfTextSearcher::onReopened()
{
    listenTo(m_view->worker());
    if (m_running) {
        startSearch(m_text);
        return;
    }
    // The matches found stay; rectangles asked of the ended process are asked again.
    askRectsAgain();
}

void PdfTextSearcher::askRectsAgain()
{
    m_rectPagesAsked = m_rectPagesDone;
    if (m_revealPending && m_current)
        loadRects(m_matches.at(*m_current).pageIndex);
    if (m_view)
        m_view->viewport()->update();
}

void PdfTextSearcher::goToNext()
{
    if (!m_matches.isEmpty())
        goTo(m_current ? (*m_current + 1) % int(m_matches.size()) : 0);
}

void PdfTextSearcher::goToPrevious()
{
    if (!m_matches.isEmpty()) {
        const int count = int(m_matches.size());
        goTo(m_current ? (*m_current + count - 1) % count : count - 1);
    }
}

void PdfTextSearcher::goTo(int index)
{
    m_current = index;
    const int page = m_matches.at(index).pageIndex;
    if (hasRects(index)) {
        reveal();
    } else {
        // Its page at once; the match itself once its rectangles are read, if the view is still there.
        if (m_view)
            m_view->goToPage(page + 1);
        m_revealPending = true;
        m_revealFrom = scrollPosition();
        loadRects(page);
    }
    Q_EMIT changed();
}

QPoint PdfTextSearcher::scrollPosition() const
{
    return m_view ? QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value()) : QPoint();
}

void PdfTextSearcher::reveal()
{
    m_revealPending = false;
    if (!m_view || !m_current)
        return;
    const PdfTextMatch &match = m_matches.at(*m_current);
    QRectF area;
    for (const QRectF &rect : match.rects)
        area = area.united(rect);
    m_view->reveal(match.pageIndex, area);
    m_view->viewport()->update();
}

std::pair<qsizetype, qsizetype> PdfTextSearcher::matchesOn(int pageIndex) const
{
    const auto [begin, end] = std::equal_range(m_matches.begin(), m_matches.end(), PdfTextMatch{pageIndex, 0, 0, {}},
        [](const PdfTextMatch &a, const PdfTextMatch &b) { return a.pageIndex < b.pageIndex; });
    return {begin - m_matches.begin(), end - m_matches.begin()};
}

bool PdfTextSearcher::hasRects(int matchIndex) const
{
    const int page = m_matches.at(matchIndex).pageIndex;
    const auto [begin, end] = matchesOn(page);
    const qsizetype count = end - begin;
    return (matchIndex - begin - m_rectsFrom.value(page, 0) + count) % count < m_rectsCome.value(page, 0);
}

void PdfTextSearcher::loadRects(int pageIndex)
{
    const auto [begin, end] = matchesOn(pageIndex);
    if (begin == end || m_rectPagesAsked.contains(pageIndex) || !m_worker)
        return;
    m_rectPagesAsked.insert(pageIndex);
    QList<std::pair<int, int>> ranges;
    ranges.reserve(end - begin);
    for (qsizetype at = begin; at < end; ++at)
        ranges.append({m_matches.at(at).textIndex, m_matches.at(at).length});
    // The current match's rectangles first, wherever it lies on its page.
    const qsizetype wanted = m_current && *m_current >= begin && *m_current < end ? *m_current - begin : 0;
    m_rectsFrom.insert(pageIndex, wanted);
    m_rectsCome.insert(pageIndex, 0);
    m_worker->readRects(m_tag, pageIndex, m_text, ranges, int(wanted));
}

void PdfTextSearcher::onRects(
    quint32 tag, int pageIndex, int first, const QList<QList<QRectF>> &rects, const QRegion &marks)
{
    if (tag != m_tag || !m_rectPagesAsked.contains(pageIndex) || m_rectPagesDone.contains(pageIndex) || !m_view)
        return;
    const auto [begin, end] = matchesOn(pageIndex);
    // The process answers what it was asked: the page's matches, in parts that follow each other
    // from the one wanted first, round to it.
    const qsizetype count = end - begin;
    const qsizetype come = m_rectsCome.value(pageIndex);
    if (first != (m_rectsFrom.value(pageIndex) + come) % count || rects.size() > count - first
        || rects.size() > count - come)
        return;
    // Kept as they lie on the page: an answer may hold anything within its bounds.
    const QRectF page(QPointF(), m_view->pagePointSize(pageIndex));
    for (qsizetype at = 0; at < rects.size(); ++at) {
        QList<QRectF> &kept = m_matches[begin + first + at].rects;
        kept.clear();
        for (const QRectF &rect : rects.at(at)) {
            const QRectF shown = rect.normalized().intersected(page);
            // Not empty, and no number missing (NaN), which would reach the view's scrolling.
            if (shown.isValid())
                kept.append(shown);
        }
    }
    m_rectsCome.insert(pageIndex, come + rects.size());
    if (come + rects.size() == count)
        m_rectPagesDone.insert(pageIndex);
    m_marks[pageIndex] += marks.intersected(PdfMatchMarks::toUnits(page).toAlignedRect());
    if (m_revealPending && m_current && hasRects(*m_current) && m_matches.at(*m_current).pageIndex == pageIndex) {
        // A late answer never undoes a move the reader made meanwhile: it is drawn where it is.
        if (scrollPosition() == m_revealFrom)
            reveal();
        m_revealPending = false;
    }
    m_view->viewport()->update();
    Q_EMIT changed();
}

void PdfTextSearcher::paintMatches(QPainter &painter, const QRectF &pageRect, int pageIndex)
{
    if (m_matches.isEmpty() || !m_view)
        return;
    const auto [begin, end] = matchesOn(pageIndex);
    if (begin == end)
        return;
    if (!m_rectPagesAsked.contains(pageIndex)) {
        loadRects(pageIndex);
        return;
    }
    const double unit = pageRect.width() / m_view->pagePointSize(pageIndex).width() / PdfMatchMarks::unitsPerPoint;
    // Only the marks within the viewport are filled; the current match's own, stronger, over
    // the others'.
    const QRectF shown = QRectF(m_view->viewport()->rect()).intersected(pageRect).translated(-pageRect.topLeft());
    const QRect shownUnits = QRectF(shown.topLeft() / unit, shown.size() / unit).toAlignedRect();
    QList<QRectF> current;
    QRegion currentMarks;
    if (m_current && *m_current >= begin && *m_current < end) {
        for (const QRectF &rect : m_matches.at(*m_current).rects) {
            current.append(PdfMatchMarks::toUnits(rect));
            currentMarks += current.constLast().toAlignedRect();
        }
    }
    const QRegion marks = m_marks.value(pageIndex).intersected(shownUnits).subtracted(currentMarks);
    painter.save();
    painter.translate(pageRect.topLeft());
    painter.scale(unit, unit);
    for (const QRect &mark : marks)
        painter.fillRect(mark, QColor(0xFF, 0xEB, 0x3B, 110));
    for (const QRectF &rect : std::as_const(current))
        painter.fillRect(rect, QColor(0xFF, 0x98, 0x00, 150));
    painter.restore();
}
