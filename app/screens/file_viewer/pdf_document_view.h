#pragma once

#include "screens/file_viewer/pdf_page_layout.h"
#include "screens/file_viewer/pdf_page_tiles.h"

#include <functional>
#include <memory>
#include <optional>
#include <QAbstractScrollArea>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>

class ClockTimer;
class PdfWorkerProcess;
class QLabel;
class StoredFile;

// Why a document could not be shown: the password prompt was cancelled, the program's PDF
// process is missing, or anything else.
enum class PdfOpenError { password, missingProgram, other };

// The PDF component: opens a document from a path (asking for its password while the document
// reports a missing or wrong one), scrolls and zooms through its pages and paints the visible
// ones, a white page until its render arrives. It is also the controller: readiness, the page on
// screen and moves to a page. The file is read through one handle, only when it is a regular file
// and not a link, and only by the document's own process (PdfWorkerProcess), which opens, renders
// and searches it and is killed when the view goes. A process that ends after the document opened,
// or stops answering, is started once more on the same handle; one that ends again, or at its
// memory limit, fails the view.
class PdfDocumentView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    using PasswordPrompt = std::function<QCoro::Task<std::optional<QString>>()>;
    // Paints over one page; the rectangle is the page's, in viewport coordinates.
    using PagePainter = std::function<void(QPainter &painter, const QRectF &pageRect, int pageIndex)>;

    static constexpr double minScale = 0.1;
    static constexpr double maxScale = 6; // pixels per point: 432 dpi
    // The largest page, in device pixels either way, that the document's process renders parts of.
    static constexpr int maxRenderSide = 1 << 16;
    // The vertical bar's largest range: a longer column (millions of pages, zoomed in) is mapped
    // onto it, well inside the int that the bar and its arithmetic hold.
    static constexpr int maxBarRange = 1 << 30;
    // A step of the bars (a wheel's line, an arrow key), in pixels.
    static constexpr int barStep = 40;
    // On the engine's clock: a page shown blank for this long says that it is being drawn.
    static constexpr int drawingNoticeMs = 400;

    PdfDocumentView(QString path, int initialPage, PasswordPrompt askPassword, QWidget *parent = nullptr);
    ~PdfDocumentView() override;

    // Starts opening on the event loop; ready or failed follows.
    void open();

    bool isReady() const { return m_ready; }
    int pageCount() const { return m_layout.count(); }
    // Counted from 1; none before the document is ready.
    std::optional<int> currentPage() const { return m_currentPage; }
    // Counted from 1 and limited to the document; nothing while it is not ready.
    void goToPage(int page);
    // Scrolls the least needed to show the area, given in the page's points.
    void reveal(int pageIndex, const QRectF &pointArea);

    // The document's process; none once it has failed.
    PdfWorkerProcess *worker() const { return m_worker; }
    QSizeF pagePointSize(int pageIndex) const { return m_layout.pointSize(pageIndex); }
    QRectF pageRectInViewport(int pageIndex) const;
    // The last image rendered of the whole page, at whatever scale it was asked for; none while
    // the page is shown in tiles only.
    std::optional<QImage> pageImage(int pageIndex) const;
    // Every rendered image held, whole pages and tiles.
    const PdfPageTiles &tiles() const { return m_tiles; }
    // Whether renders are asked for and not yet answered; none are once what is wanted is shown.
    bool isRendering() const { return !m_inFlight.isEmpty(); }

    void setPagePainters(QList<PagePainter> painters);
    void setBackdrop(const QColor &color);
    // Logical pixels per point; the pages fit the width until a scale is set.
    double scale() const { return m_scale; }
    void setScale(double scale);

Q_SIGNALS:
    void ready(int pageCount);
    void pageChanged(int page);
    // Before the document opened, or after, when its process could not go on with it.
    void failed(PdfOpenError error);
    // The document's process ended and a new one has opened the document again: renders and
    // searches go to worker() from now on.
    void reopened();
    // Emitted first thing in the destructor, while the document's process still exists.
    void closing();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void startOpening();
    QCoro::Task<void> askPassword();
    void fail(PdfOpenError error);
    void onWorkerEnded();
    void becomeReady(const PdfPageSizes &pointSizes);
    void takePageSizes(const PdfPageSizes &pointSizes);
    void relayout();
    void zoomAround(double scale, QPointF viewportPoint);
    // Places the view's top at the height in the column (whole pixels, within the column).
    void setTop(double top);
    // The vertical bar's value for a height in the column.
    int barValue(qint64 top) const;
    void scrolled();
    void followScroll();
    void setCurrentPage(int page);
    QSize wantedRenderSize(int pageIndex) const;
    QRectF shownArea() const;
    // The part of the page, in pixels of its render at the size, that lies in the area of the content.
    QRect renderArea(int pageIndex, QSize renderSize, const QRectF &contentArea) const;
    void dropFarImages(int first, int last);
    // Notes the pages on screen with nothing drawn yet, and puts a notice on those that have been
    // so for a moment, since a page of seconds would otherwise look like a blank one.
    void followDrawing();
    void requestRenders();
    void onRendered(quint32 tag, int pageIndex, const QImage &image);

    QString m_path;
    int m_initialPage;
    PasswordPrompt m_askPassword;
    std::unique_ptr<StoredFile> m_file;
    PdfWorkerProcess *m_worker = nullptr;
    bool m_restarted = false;
    bool m_reopening = false;
    PdfPageLayout m_layout;
    QList<PagePainter> m_painters;
    QColor m_backdrop;
    double m_scale = 1;
    bool m_fitWidth = true;
    bool m_ready = false;
    bool m_moving = false;
    // The view's top in the column, and its largest: the bar only follows them, since the column
    // may be longer than its range.
    qint64 m_top = 0;
    qint64 m_maxTop = 0;
    // The bar is being set from m_top, not by the user.
    bool m_settingBar = false;
    std::optional<int> m_currentPage;
    PdfPageTiles m_tiles;
    struct RenderRequest
    {
        int pageIndex;
        QSize pageSize;
        QRect part;
    };
    // By tag.
    QHash<quint32, RenderRequest> m_inFlight;
    // The pages on screen with nothing drawn, since when on the engine's clock.
    QHash<int, qint64> m_blankSince;
    ClockTimer *m_drawingDue;
    QList<QLabel *> m_drawingNotices;
};
