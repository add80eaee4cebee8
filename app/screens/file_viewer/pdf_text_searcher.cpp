#include "screens/file_viewer/pdf_text_searcher.h"

#include "screens/file_viewer/pdf_document_view.h"

#include <algorithm>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

namespace {
// Its own single thread: the global pool may be busy with the notes loader's work.
QThreadPool &pdfSearchPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(1);
        return created;
    }();
    return *pool;
}
} // namespace

PdfTextSearcher::PdfTextSearcher(PdfDocumentView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_document(view->document())
{
    connect(&m_watcher, &QFutureWatcher<Batch>::finished, this, &PdfTextSearcher::onBatch);
    // The batch in flight reads the document: it must end before the view lets the document go.
    connect(view, &PdfDocumentView::closing, this, [this] {
        stop();
        m_watcher.waitForFinished();
        m_document = nullptr;
    });
}

PdfTextSearcher::~PdfTextSearcher()
{
    m_watcher.waitForFinished();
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
    runBatch(0);
}

void PdfTextSearcher::reset()
{
    stop();
    m_text.clear();
    Q_EMIT changed();
}

void PdfTextSearcher::stop()
{
    ++m_generation;
    m_pendingPage.reset();
    m_running = false;
    m_matches.clear();
    m_current.reset();
    if (m_view)
        m_view->viewport()->update();
}

void PdfTextSearcher::runBatch(int firstPage)
{
    if (m_watcher.isRunning()) {
        m_pendingPage = firstPage;
        return;
    }
    const int count = std::min(pagesPerBatch, m_document->pageCount() - firstPage);
    auto batch = QtConcurrent::run(
        &pdfSearchPool(), &PdfTextSearcher::searchPages, m_document, m_text, m_generation, firstPage, count);
    m_watcher.setFuture(batch);
}

PdfTextSearcher::Batch PdfTextSearcher::searchPages(
    QPdfDocument *document, QString text, int generation, int firstPage, int count)
{
    Batch batch{generation, firstPage + count, {}};
    for (int page = firstPage; page < firstPage + count; ++page) {
        const QString pageText = document->getAllText(page).text();
        for (qsizetype at = pageText.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
             at = pageText.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
            PdfTextMatch match{page, {}};
            const QPdfSelection selection = document->getSelectionAtIndex(page, int(at), int(text.size()));
            for (const QPolygonF &bound : selection.bounds())
                match.rects.append(bound.boundingRect());
            batch.matches.append(match);
        }
    }
    return batch;
}

void PdfTextSearcher::onBatch()
{
    if (m_pendingPage) {
        const int page = *std::exchange(m_pendingPage, std::nullopt);
        runBatch(page);
        return;
    }
    const Batch batch = m_watcher.result();
    if (batch.generation != m_generation || !m_document)
        return;
    const bool first = m_matches.isEmpty() && !batch.matches.isEmpty();
    m_matches.append(batch.matches);
    if (batch.nextPage < m_document->pageCount())
        runBatch(batch.nextPage);
    else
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
    if (m_view) {
        const PdfTextMatch &match = m_matches.at(index);
        QRectF area;
        for (const QRectF &rect : match.rects)
            area = area.united(rect);
        m_view->reveal(match.pageIndex, area);
        m_view->viewport()->update();
    }
    Q_EMIT changed();
}

void PdfTextSearcher::paintMatches(QPainter &painter, const QRectF &pageRect, int pageIndex) const
{
    if (m_matches.isEmpty() || !m_view)
        return;
    const auto [begin, end] = std::equal_range(m_matches.begin(), m_matches.end(), PdfTextMatch{pageIndex, {}},
        [](const PdfTextMatch &a, const PdfTextMatch &b) { return a.pageIndex < b.pageIndex; });
    if (begin == end)
        return;
    const double scale = pageRect.width() / m_view->pagePointSize(pageIndex).width();
    for (auto it = begin; it != end; ++it) {
        const bool current = m_current && *m_current == int(it - m_matches.begin());
        const QColor fill = current ? QColor(0xFF, 0x98, 0x00, 150) : QColor(0xFF, 0xEB, 0x3B, 110);
        for (const QRectF &rect : it->rects)
            painter.fillRect(QRectF(pageRect.topLeft() + rect.topLeft() * scale, rect.size() * scale), fill);
    }
}
