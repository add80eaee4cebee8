#include "screens/file_viewer/pdf_text_searcher.h"

#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include <algorithm>
#include <QPainter>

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
    // The process need not go on with a search nobody reads.
    if (m_running && m_worker)
        m_worker->search(QString());
}

void PdfTextSearcher::stop()
{
    cancelRunning();
    m_tag = 0;
    m_running = false;
    m_matches.clear();
    m_current.reset();
    m_rectPagesAsked.clear();
    m_rectPagesDone.clear();
    m_revealPending = false;
    if (m_view)
        m_view->viewport()->update();
}

void PdfTextSearcher::onFound(quint32 tag, int nextPage, const QList<PdfTextMatch> &matches)
{
    if (tag != m_tag || !m_running)
        return;
    const bool first = m_matches.isEmpty() && !matches.isEmpty();
    const qsizetype room = maxMatches - m_matches.size();
    const bool full = matches.size() >= room;
    m_matches.append(matches.first(std::min(room, matches.size())));
    if (full)
        cancelRunning();
    if (nextPage >= m_pageCount || full)
        m_running = false;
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
    m_rectPagesAsked = m_rectPagesDone;
    if (m_revealPending && m_current)
        loadRects(m_matches.at(*m_current).pageIndex);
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
    if (rectsLoaded(page)) {
        reveal();
    } else {
        // Its page at once; the match itself once its rectangles are read.
        if (m_view)
            m_view->goToPage(page + 1);
        m_revealPending = true;
        loadRects(page);
    }
    Q_EMIT changed();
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

void PdfTextSearcher::loadRects(int pageIndex)
{
    const auto [begin, end] = matchesOn(pageIndex);
    if (begin == end || m_rectPagesAsked.contains(pageIndex) || !m_worker)
        return;
    m_rectPagesAsked.insert(pageIndex);
    QList<std::pair<int, int>> ranges;
    for (qsizetype at = begin; at < end; ++at)
        ranges.append({m_matches.at(at).textIndex, m_matches.at(at).length});
    m_worker->readRects(m_tag, pageIndex, ranges);
}

void PdfTextSearcher::onRects(quint32 tag, int pageIndex, const QList<QList<QRectF>> &rects)
{
    if (tag != m_tag || !m_rectPagesAsked.contains(pageIndex))
        return;
    const auto [begin, end] = matchesOn(pageIndex);
    for (qsizetype at = begin; at < end && at - begin < rects.size(); ++at)
        m_matches[at].rects = rects.at(at - begin);
    m_rectPagesDone.insert(pageIndex);
    if (m_revealPending && m_current && m_matches.at(*m_current).pageIndex == pageIndex)
        reveal();
    else if (m_view)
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
    if (!rectsLoaded(pageIndex)) {
        loadRects(pageIndex);
        return;
    }
    const double scale = pageRect.width() / m_view->pagePointSize(pageIndex).width();
    for (qsizetype at = begin; at < end; ++at) {
        const bool current = m_current && *m_current == int(at);
        const QColor fill = current ? QColor(0xFF, 0x98, 0x00, 150) : QColor(0xFF, 0xEB, 0x3B, 110);
        for (const QRectF &rect : m_matches.at(at).rects)
            painter.fillRect(QRectF(pageRect.topLeft() + rect.topLeft() * scale, rect.size() * scale), fill);
    }
}
