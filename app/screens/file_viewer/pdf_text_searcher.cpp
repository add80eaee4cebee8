#include "screens/file_viewer/pdf_text_searcher.h"

#include "screens/file_viewer/pdf_document_view.h"

#include <algorithm>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

namespace {
// Their own single threads: the global pool may be busy with the notes loader's work, and the
// rectangles of the first match must not wait for the whole search.
QThreadPool *singlePdfThread()
{
    auto *pool = new QThreadPool;
    pool->setMaxThreadCount(1);
    return pool;
}

QThreadPool &pdfSearchPool()
{
    static QThreadPool *pool = singlePdfThread();
    return *pool;
}

QThreadPool &pdfRectPool()
{
    static QThreadPool *pool = singlePdfThread();
    return *pool;
}
} // namespace

PdfTextSearcher::PdfTextSearcher(PdfDocumentView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_document(view->document())
    , m_pageCount(view->pageCount())
{
    connect(&m_rectWatcher, &QFutureWatcher<RectBatch>::finished, this, &PdfTextSearcher::onRects);
    // The worker reads the document: it must end before the view lets the document go.
    connect(view, &PdfDocumentView::closing, this, [this] {
        stop();
        m_search.waitForFinished();
        m_rectWatcher.waitForFinished();
        m_document = nullptr;
    });
}

PdfTextSearcher::~PdfTextSearcher()
{
    m_liveGeneration = -1;
    m_search.waitForFinished();
    m_rectWatcher.waitForFinished();
}

void PdfTextSearcher::startSearch(const QString &text)
{
    stop();
    m_text = text;
    if (text.isEmpty() || !m_document || !m_view || !m_view->isReady()) {
        Q_EMIT changed();
        return;
    }
    m_running = true;
    Q_EMIT changed();
    // Queued behind an older search's worker, which ends at its next page.
    m_search = QtConcurrent::run(
        &pdfSearchPool(), &PdfTextSearcher::searchPages, this, m_document, m_text, m_generation, m_pageCount);
}

void PdfTextSearcher::reset()
{
    stop();
    m_text.clear();
    Q_EMIT changed();
}

void PdfTextSearcher::stop()
{
    m_liveGeneration = ++m_generation;
    m_running = false;
    m_matches.clear();
    m_current.reset();
    m_rectQueue.clear();
    m_rectPagesAsked.clear();
    m_rectPagesDone.clear();
    m_revealPending = false;
    if (m_view)
        m_view->viewport()->update();
}

// Batches are handed over as they fill, so the worker never waits for the event loop. Loading the
// page and its text layout is nearly all of a page's cost: every text call of the document pays it,
// and the line bounds getAllText adds come to a few per cent.
void PdfTextSearcher::searchPages(
    PdfTextSearcher *searcher, QPdfDocument *document, QString text, int generation, int pageCount)
{
    Batch batch{generation, 0, {}};
    for (int page = 0; page < pageCount; ++page) {
        if (searcher->m_liveGeneration != generation)
            return;
        const QString pageText = document->getAllText(page).text();
        for (qsizetype at = pageText.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
             at = pageText.indexOf(text, at + text.size(), Qt::CaseInsensitive))
            batch.matches.append(PdfTextMatch{page, int(at), int(text.size()), {}});
        if ((page + 1) % pagesPerBatch == 0 || page + 1 == pageCount) {
            batch.nextPage = page + 1;
            QMetaObject::invokeMethod(
                searcher, [searcher, batch] { searcher->onBatch(batch); }, Qt::QueuedConnection);
            batch.matches.clear();
        }
    }
}

PdfTextSearcher::RectBatch PdfTextSearcher::readRects(
    QPdfDocument *document, int generation, int pageIndex, QList<std::pair<int, int>> ranges)
{
    RectBatch batch{generation, pageIndex, {}};
    for (const auto &[index, length] : ranges) {
        QList<QRectF> rects;
        for (const QPolygonF &bound : document->getSelectionAtIndex(pageIndex, index, length).bounds())
            rects.append(bound.boundingRect());
        batch.rects.append(rects);
    }
    return batch;
}

void PdfTextSearcher::onBatch(const Batch &batch)
{
    if (batch.generation != m_generation || !m_document)
        return;
    const bool first = m_matches.isEmpty() && !batch.matches.isEmpty();
    m_matches.append(batch.matches);
    if (batch.nextPage >= m_pageCount)
        m_running = false;
    if (first)
        goTo(0);
    else if (!batch.matches.isEmpty() && m_view)
        m_view->viewport()->update();
    Q_EMIT changed();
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
    if (begin == end || m_rectPagesAsked.contains(pageIndex))
        return;
    m_rectPagesAsked.insert(pageIndex);
    m_rectQueue.append(pageIndex);
    runRects();
}

void PdfTextSearcher::runRects()
{
    if (m_readingRects || m_rectQueue.isEmpty() || !m_document)
        return;
    const int page = m_rectQueue.takeFirst();
    const auto [begin, end] = matchesOn(page);
    QList<std::pair<int, int>> ranges;
    for (qsizetype at = begin; at < end; ++at)
        ranges.append({m_matches.at(at).textIndex, m_matches.at(at).length});
    auto reading
        = QtConcurrent::run(&pdfRectPool(), &PdfTextSearcher::readRects, m_document, m_generation, page, ranges);
    m_readingRects = true;
    m_rectWatcher.setFuture(reading);
}

void PdfTextSearcher::onRects()
{
    m_readingRects = false;
    const RectBatch batch = m_rectWatcher.result();
    if (batch.generation == m_generation) {
        const auto [begin, end] = matchesOn(batch.pageIndex);
        for (qsizetype at = begin; at < end && at - begin < batch.rects.size(); ++at)
            m_matches[at].rects = batch.rects.at(at - begin);
        m_rectPagesDone.insert(batch.pageIndex);
        if (m_revealPending && m_current && m_matches.at(*m_current).pageIndex == batch.pageIndex)
            reveal();
        else if (m_view)
            m_view->viewport()->update();
        Q_EMIT changed();
    }
    runRects();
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
