#include "screens/file_viewer/pdf_document_view.h"

#include "clock.h"
#include "clock_timer.h"
#include "debug_log.h"
#include "screens/file_viewer/pdf_worker_process.h"
#include "services/notes/stored_file.h"
#include "state/guarded_task.h"

#include <algorithm>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {
// Renders run one after another in the document's process; a few in flight keep it busy without
// queueing pages that scrolled away meanwhile (a request cannot be taken back).
constexpr int pdfRendersInFlight = 2;
// Pages kept rendered beyond the visible ones, each way.
constexpr int pdfPagesKept = 2;
// The most bytes of images held; past it, images of older sizes go first, then the farthest.
constexpr qint64 pdfImageBytes = 160ll << 20;
} // namespace

PdfDocumentView::PdfDocumentView(QString path, int initialPage, PasswordPrompt askPassword, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_path(std::move(path))
    , m_initialPage(initialPage)
    , m_askPassword(std::move(askPassword))
    , m_drawingDue(new ClockTimer(this))
{
    setObjectName(QStringLiteral("pdf_document_view"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    verticalScrollBar()->setSingleStep(barStep);
    horizontalScrollBar()->setSingleStep(barStep);
    m_drawingDue->setSingleShot(true);
    connect(m_drawingDue, &ClockTimer::timeout, this, &PdfDocumentView::followDrawing);
}

PdfDocumentView::~PdfDocumentView()
{
    Q_EMIT closing();
    // Killed, never waited for: whatever PDFium is busy with there ends with it.
    delete m_worker;
}

void PdfDocumentView::open()
{
    QTimer::singleShot(0, this, [this] { startOpening(); });
}

void PdfDocumentView::startOpening()
{
    if (!m_file) {
        try {
            m_file = StoredFile::open(m_path);
        } catch (const std::exception &error) {
            debugLog(QStringLiteral("[PdfViewer] open error: ") + QString::fromStdString(error.what()));
            fail(PdfOpenError::other);
            return;
        }
    }
    // The process reads its own copy of the handle; ours stays open so that a restarted process
    // reads the same file, whatever has meanwhile become of its path.
    m_worker = new PdfWorkerProcess(m_file->handle(), this);
    connect(m_worker, &PdfWorkerProcess::opened, this,
        [this](PdfWorkerProcess::OpenAnswer answer, const PdfPageSizes &pointSizes) {
            switch (answer) {
            case PdfWorkerProcess::OpenAnswer::ready:
                becomeReady(pointSizes);
                break;
            case PdfWorkerProcess::OpenAnswer::password:
                guarded(askPassword(), QStringLiteral("[PdfViewer] open error: "));
                break;
            case PdfWorkerProcess::OpenAnswer::missingProgram:
                fail(PdfOpenError::missingProgram);
                break;
            case PdfWorkerProcess::OpenAnswer::failed:
                fail(PdfOpenError::other);
                break;
            }
        });
    connect(m_worker, &PdfWorkerProcess::pageSizesRead, this, &PdfDocumentView::takePageSizes);
    connect(m_worker, &PdfWorkerProcess::rendered, this, &PdfDocumentView::onRendered);
    connect(m_worker, &PdfWorkerProcess::ended, this, &PdfDocumentView::onWorkerEnded);
    // Without a password first; the process answers "password" while one is missing or wrong.
    m_worker->open(std::nullopt);
}

QCoro::Task<void> PdfDocumentView::askPassword()
{
    QPointer<PdfDocumentView> self(this);
    auto asked = m_askPassword();
    const std::optional<QString> password = co_await std::move(asked);
    if (!self || !m_worker)
        co_return;
    if (!password) {
        fail(PdfOpenError::password);
        co_return;
    }
    m_worker->open(password);
}

void PdfDocumentView::fail(PdfOpenError error)
{
    if (m_worker) {
        m_worker->deleteLater();
        m_worker = nullptr;
    }
    m_file.reset();
    m_ready = false;
    m_reopening = false;
    m_tiles = PdfPageTiles();
    m_inFlight.clear();
    followDrawing();
    Q_EMIT failed(error);
}

void PdfDocumentView::onWorkerEnded()
{
    // What was asked of the ended process never comes.
    m_inFlight.clear();
    // A document that took all the memory allowed would take it again, and one that ended a
    // restarted process would end the next one too.
    if (m_worker->endedAtMemoryLimit() || m_restarted) {
        fail(PdfOpenError::other);
        return;
    }
    m_restarted = true;
    m_reopening = true;
    // From inside its own signal: it goes once that has returned.
    m_worker->deleteLater();
    m_worker = nullptr;
    startOpening();
}

void PdfDocumentView::becomeReady(const PdfPageSizes &pointSizes)
{
    if (m_reopening) {
        // The same file: anything else is not the document on screen.
        if (m_worker->pageCount() != pageCount()) {
            fail(PdfOpenError::other);
            return;
        }
        m_reopening = false;
        requestRenders();
        Q_EMIT reopened();
        return;
    }
    m_layout = PdfPageLayout(pointSizes, m_scale, viewport()->width());
    m_layout.extendTo(m_worker->pageCount());
    m_ready = true;
    relayout();
    goToPage(std::clamp(m_initialPage, 1, pageCount()));
    Q_EMIT ready(pageCount());
}

void PdfDocumentView::takePageSizes(const PdfPageSizes &pointSizes)
{
    if (!m_ready || pointSizes.count() != pageCount())
        return;
    PdfPageLayout read(pointSizes, m_scale, viewport()->width());
    if (read.hasSizesOf(m_layout))
        return;
    // The page at the top keeps its place, by its share of the page's height.
    const double top = double(m_top);
    const int anchor = m_layout.pageAt(top);
    const QRectF before = m_layout.pageRect(anchor);
    const double share = (top - before.top()) / before.height();
    m_layout = std::move(read);
    m_moving = true;
    relayout();
    const QRectF after = m_layout.pageRect(anchor);
    setTop(after.top() + share * after.height());
    m_moving = false;
}

void PdfDocumentView::relayout()
{
    if (!m_ready)
        return;
    if (m_fitWidth) {
        const double widest = std::max(1.0, m_layout.widestPoints());
        m_scale = std::clamp((viewport()->width() - 2 * PdfPageLayout::gap) / widest, minScale, maxScale);
    }
    m_layout.setScale(m_scale, viewport()->width());
    const QSizeF content = m_layout.contentSize();
    m_maxTop = std::max<qint64>(0, qint64(std::ceil(content.height())) - viewport()->height());
    // The bar is an int: past its range, each of its steps stands for several pixels of the column.
    const int barMax = int(std::min<qint64>(m_maxTop, maxBarRange));
    const double perPixel = m_maxTop > barMax ? double(barMax) / double(m_maxTop) : 1;
    QScrollBar *bar = verticalScrollBar();
    m_settingBar = true;
    bar->setSingleStep(std::max(1, int(std::lround(barStep * perPixel))));
    bar->setPageStep(std::max(1, int(std::lround(viewport()->height() * perPixel))));
    bar->setRange(0, barMax);
    m_top = std::clamp<qint64>(m_top, 0, m_maxTop);
    bar->setValue(barValue(m_top));
    m_settingBar = false;
    horizontalScrollBar()->setPageStep(viewport()->width());
    // A page fitted to the width lies a rounding error past it: no sideways bar for that.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width() - 1e-6)) - viewport()->width()));
    viewport()->update();
    requestRenders();
}

void PdfDocumentView::goToPage(int page)
{
    if (!m_ready)
        return;
    const int target = std::clamp(page, 1, pageCount());
    m_moving = true;
    setTop(m_layout.pageRect(target - 1).top() - PdfPageLayout::gap);
    m_moving = false;
    setCurrentPage(target);
}

void PdfDocumentView::reveal(int pageIndex, const QRectF &pointArea)
{
    if (!m_ready || pageIndex < 0 || pageIndex >= pageCount())
        return;
    const QRectF page = m_layout.pageRect(pageIndex);
    const QRectF area(page.topLeft() + pointArea.topLeft() * m_scale, pointArea.size() * m_scale);
    const QRectF shown = shownArea();
    const double margin = 48;
    // Level with the line that decides the page on screen, so the area's page becomes current.
    if (area.top() < shown.top() || area.bottom() > shown.bottom())
        setTop(area.center().y() - shown.height() / 4);
    if (area.left() < shown.left() || area.right() > shown.right())
        horizontalScrollBar()->setValue(int(area.left() - margin));
}

QRectF PdfDocumentView::pageRectInViewport(int pageIndex) const
{
    return m_layout.pageRect(pageIndex).translated(-horizontalScrollBar()->value(), -double(m_top));
}

std::optional<QImage> PdfDocumentView::pageImage(int pageIndex) const
{
    if (const QImage *image = m_tiles.wholePage(pageIndex))
        return *image;
    return std::nullopt;
}

void PdfDocumentView::setPagePainters(QList<PagePainter> painters)
{
    m_painters = std::move(painters);
    viewport()->update();
}

void PdfDocumentView::setBackdrop(const QColor &color)
{
    m_backdrop = color;
    viewport()->update();
}

void PdfDocumentView::setScale(double scale)
{
    zoomAround(scale, QPointF(viewport()->width() / 2.0, 0));
}

void PdfDocumentView::zoomAround(double scale, QPointF viewportPoint)
{
    m_fitWidth = false;
    const double target = std::clamp(scale, minScale, maxScale);
    if (!m_ready) {
        m_scale = target;
        return;
    }
    // Keep the document point under the given viewport point where it is.
    const QPointF content = viewportPoint + shownArea().topLeft();
    const int anchor = m_layout.pageAt(content.y());
    const QRectF before = m_layout.pageRect(anchor);
    const QPointF inPage = (content - before.topLeft()) / m_scale;
    m_scale = target;
    relayout();
    const QPointF after = m_layout.pageRect(anchor).topLeft() + inPage * m_scale - viewportPoint;
    horizontalScrollBar()->setValue(int(after.x()));
    setTop(after.y());
}

void PdfDocumentView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (!m_ready) {
        return;
    }
    // The page at the top keeps its place, by its share of the page's height.
    const double top = double(m_top);
    const int anchor = m_layout.pageAt(top);
    const QRectF before = m_layout.pageRect(anchor);
    const double share = (top - before.top()) / before.height();
    m_moving = true;
    relayout();
    const QRectF after = m_layout.pageRect(anchor);
    setTop(after.top() + share * after.height());
    m_moving = false;
}

void PdfDocumentView::scrollContentsBy(int, int dy)
{
    if (m_settingBar)
        return;
    if (dy != 0) {
        const int value = verticalScrollBar()->value();
        const int barMax = verticalScrollBar()->maximum();
        m_top = value >= barMax ? m_maxTop : std::llround(double(value) * double(m_maxTop) / double(barMax));
    }
    scrolled();
}

void PdfDocumentView::setTop(double top)
{
    // Whole pixels, as the bar gave them, so that pages lie on the screen's pixels.
    m_top = std::clamp<qint64>(qint64(top), 0, m_maxTop);
    m_settingBar = true;
    verticalScrollBar()->setValue(barValue(m_top));
    m_settingBar = false;
    scrolled();
}

int PdfDocumentView::barValue(qint64 top) const
{
    const int barMax = verticalScrollBar()->maximum();
    if (barMax >= m_maxTop)
        return int(top);
    return int(std::llround(double(top) * double(barMax) / double(m_maxTop)));
}

void PdfDocumentView::scrolled()
{
    viewport()->update();
    if (!m_moving)
        followScroll();
    requestRenders();
}

void PdfDocumentView::followScroll()
{
    if (!m_ready)
        return;
    const double top = double(m_top);
    // At the very end the last page is the one read, however short it is.
    if (m_top >= m_maxTop && m_maxTop > 0) {
        setCurrentPage(m_layout.pagesIn(top, top + viewport()->height()).second + 1);
        return;
    }
    setCurrentPage(m_layout.pageAt(top + viewport()->height() / 4.0) + 1);
}

void PdfDocumentView::setCurrentPage(int page)
{
    if (m_currentPage == page)
        return;
    m_currentPage = page;
    Q_EMIT pageChanged(page);
}

void PdfDocumentView::wheelEvent(QWheelEvent *event)
{
    if (m_ready && event->modifiers().testFlag(Qt::ControlModifier)) {
        const double steps = event->angleDelta().y() / 120.0;
        zoomAround(m_scale * std::pow(1.15, steps), event->position());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool PdfDocumentView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture && m_ready) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomAround(m_scale * (1 + gesture->value()), gesture->position());
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QSize PdfDocumentView::wantedRenderSize(int pageIndex) const
{
    const double pixels = m_scale * devicePixelRatioF();
    const QSize size = PdfPageLayout::renderSize(pagePointSize(pageIndex), pixels);
    const int side = std::max(size.width(), size.height());
    if (side <= maxRenderSide)
        return size;
    // Past the limit the image is drawn stretched.
    return PdfPageLayout::renderSize(pagePointSize(pageIndex), pixels * maxRenderSide / side);
}

QRectF PdfDocumentView::shownArea() const
{
    return QRectF(QPointF(horizontalScrollBar()->value(), double(m_top)), viewport()->size());
}

QRect PdfDocumentView::renderArea(int pageIndex, QSize renderSize, const QRectF &contentArea) const
{
    const QRectF page = m_layout.pageRect(pageIndex);
    const QRectF area = contentArea.intersected(page).translated(-page.topLeft());
    if (area.isEmpty())
        return {};
    const double x = renderSize.width() / page.width();
    const double y = renderSize.height() / page.height();
    return QRectF(area.x() * x, area.y() * y, area.width() * x, area.height() * y).toAlignedRect();
}

void PdfDocumentView::dropFarImages(int first, int last)
{
    const QRectF shown = shownArea();
    // Tiles of the pages near the screen stay while they lie within a screen of it up or down.
    const QRectF near = shown.adjusted(-shown.width() / 4, -shown.height(), shown.width() / 4, shown.height());
    const auto inContent = [this](const PdfPageTiles::Tile &tile) {
        return PdfPageTiles::placed(m_layout.pageRect(tile.pageIndex), tile.pageSize, tile.part);
    };
    m_tiles.prune(
        [&](const PdfPageTiles::Tile &tile) {
            if (tile.pageIndex < first - pdfPagesKept || tile.pageIndex > last + pdfPagesKept)
                return false;
            return tile.part == QRect(QPoint(), tile.pageSize) || inContent(tile).intersects(near);
        },
        pdfImageBytes,
        [this](const PdfPageTiles::Tile &tile) { return tile.pageSize == wantedRenderSize(tile.pageIndex); },
        [&](const PdfPageTiles::Tile &tile) {
            const QPointF off = inContent(tile).center() - shown.center();
            return off.manhattanLength();
        });
}

void PdfDocumentView::followDrawing()
{
    QHash<int, qint64> blank;
    const qint64 now = Clock::monotonicMs();
    if (m_ready) {
        const QRectF shown = shownArea();
        const auto [first, last] = m_layout.pagesIn(shown.top(), shown.bottom());
        for (int index = first; index <= last; ++index) {
            if (!m_tiles.hasPage(index))
                blank.insert(index, m_blankSince.value(index, now));
        }
    }
    m_blankSince = std::move(blank);
    std::optional<qint64> due;
    qsizetype shownNotices = 0;
    for (auto page = m_blankSince.cbegin(); page != m_blankSince.cend(); ++page) {
        const qint64 at = page.value() + drawingNoticeMs;
        if (at > now) {
            due = std::min(at, due.value_or(at));
            continue;
        }
        if (shownNotices == m_drawingNotices.size()) {
            auto *notice = new QLabel(QStringLiteral("Drawing page…"), viewport());
            notice->setObjectName(QStringLiteral("pdf_page_drawing"));
            notice->setAttribute(Qt::WA_TransparentForMouseEvents);
            // On the page's white paper in either theme, whatever the theme's texts are.
            notice->setStyleSheet(QStringLiteral("color: #5F6368; background: transparent;"));
            notice->adjustSize();
            m_drawingNotices.append(notice);
        }
        QLabel *notice = m_drawingNotices.at(shownNotices++);
        // In the middle of the part of the page on screen, however tall the page.
        const QRect onScreen = pageRectInViewport(page.key()).toAlignedRect() & viewport()->rect();
        notice->move(onScreen.center() - notice->rect().center());
        notice->show();
    }
    for (qsizetype index = shownNotices; index < m_drawingNotices.size(); ++index)
        m_drawingNotices.at(index)->hide();
    if (due)
        m_drawingDue->start(int(*due - now));
    else
        m_drawingDue->stop();
}

void PdfDocumentView::requestRenders()
{
    followDrawing();
    if (!m_ready || m_reopening || !m_worker || !m_worker->isRunning())
        return;
    const QRectF shown = shownArea();
    const auto [first, last] = m_layout.pagesIn(shown.top(), shown.bottom());
    if (last < first)
        return;
    dropFarImages(first, last);
    // What the screen shows first, then half a screen above it and a screen below, where a reader
    // is likely to scroll (the next page, at an ordinary size).
    const QRectF ahead = shown.adjusted(0, -shown.height() / 2, 0, shown.height());
    const int lastAhead = m_layout.pagesIn(ahead.top(), ahead.bottom()).second;
    for (const QRectF &area : {shown, ahead}) {
        for (int index = std::max(0, first - 1); index <= std::max(last, lastAhead); ++index) {
            const QSize size = wantedRenderSize(index);
            for (const QRect &part : PdfPageTiles::partsFor(size, renderArea(index, size, area))) {
                if (m_tiles.contains(index, size, part))
                    continue;
                const bool asked
                    = std::any_of(m_inFlight.cbegin(), m_inFlight.cend(), [&](const RenderRequest &request) {
                          return request.pageIndex == index && request.pageSize == size && request.part == part;
                      });
                if (asked)
                    continue;
                if (m_inFlight.size() >= pdfRendersInFlight)
                    return;
                m_inFlight.insert(m_worker->render(index, size, part), RenderRequest{index, size, part});
            }
        }
    }
}

void PdfDocumentView::onRendered(quint32 tag, int pageIndex, const QImage &image)
{
    const auto found = m_inFlight.constFind(tag);
    if (found == m_inFlight.cend())
        return;
    const RenderRequest request = *found;
    m_inFlight.erase(found);
    // The page and size asked for (the process's answers are held to that): a null image, for a
    // part that could not be rendered, is not asked for again.
    Q_ASSERT(pageIndex == request.pageIndex);
    m_tiles.insert(PdfPageTiles::Tile{request.pageIndex, request.pageSize, request.part, image});
    viewport()->update(
        PdfPageTiles::placed(pageRectInViewport(request.pageIndex), request.pageSize, request.part).toAlignedRect());
    requestRenders();
}

void PdfDocumentView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_backdrop.isValid() ? m_backdrop : palette().color(QPalette::Window));
    if (!m_ready)
        return;
    const QRectF shown = shownArea();
    const auto [first, last] = m_layout.pagesIn(shown.top(), shown.bottom());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int index = first; index <= last; ++index) {
        const QRectF rect = pageRectInViewport(index);
        // White paper until the page's images cover it.
        painter.fillRect(rect, Qt::white);
        m_tiles.paint(painter, index, rect, wantedRenderSize(index));
        for (const PagePainter &paint : std::as_const(m_painters))
            paint(painter, rect, index);
    }
}
