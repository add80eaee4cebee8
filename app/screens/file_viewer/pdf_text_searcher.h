#pragma once

#include <atomic>
#include <optional>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>

class PdfDocumentView;
class QPainter;
class QPdfDocument;

// One place a search text was found: its page, its place in the page's text and its rectangles
// in the page's points (empty until that page's rectangles are read).
struct PdfTextMatch
{
    int pageIndex = 0;
    int textIndex = 0;
    int length = 0;
    QList<QRectF> rects;
};

// Finds a text in every page of a shown document, case-insensitively, in page order. One worker
// reads the pages one after another (every call into the document waits for the renderer's lock,
// so the UI thread makes none) and hands each batch to the event loop without waiting for it.
// A match's rectangles cost a page load each, so they are read per page only when that page is
// painted or a match on it is gone to. The first match becomes the current one and is brought
// into view.
class PdfTextSearcher final : public QObject
{
    Q_OBJECT

public:
    // Pages found per hand-over to the event loop.
    static constexpr int pagesPerBatch = 32;

    explicit PdfTextSearcher(PdfDocumentView *view, QObject *parent = nullptr);
    ~PdfTextSearcher() override;

    // An empty text ends the search and finds nothing.
    void startSearch(const QString &text);
    void reset();

    const QList<PdfTextMatch> &matches() const { return m_matches; }
    std::optional<int> currentIndex() const { return m_current; }
    bool isRunning() const { return m_running; }
    void goToNext();
    void goToPrevious();

    // The page painter that marks the matches on a page, the current one stronger.
    void paintMatches(QPainter &painter, const QRectF &pageRect, int pageIndex);
    // Asks for the rectangles of the page's matches; changed follows when they land.
    void loadRects(int pageIndex);
    bool rectsLoaded(int pageIndex) const { return m_rectPagesDone.contains(pageIndex); }

Q_SIGNALS:
    void changed();

private:
    struct Batch
    {
        int generation = 0;
        int nextPage = 0;
        QList<PdfTextMatch> matches;
    };

    struct RectBatch
    {
        int generation = 0;
        int pageIndex = 0;
        QList<QList<QRectF>> rects;
    };

    static void searchPages(
        PdfTextSearcher *searcher, QPdfDocument *document, QString text, int generation, int pageCount);
    static RectBatch readRects(
        QPdfDocument *document, int generation, int pageIndex, QList<std::pair<int, int>> ranges);
    void onBatch(const Batch &batch);
    void runRects();
    void onRects();
    void reveal();
    std::pair<qsizetype, qsizetype> matchesOn(int pageIndex) const;
    void stop();
    void goTo(int index);

    QPointer<PdfDocumentView> m_view;
    QPdfDocument *m_document;
    int m_pageCount;
    QFuture<void> m_search;
    QFutureWatcher<RectBatch> m_rectWatcher;
    // Until its finished signal is handled: a watcher given a new future drops the old one's
    // signal, although the old future already reads as finished.
    bool m_readingRects = false;
    QList<int> m_rectQueue;
    QSet<int> m_rectPagesAsked;
    QSet<int> m_rectPagesDone;
    bool m_revealPending = false;
    QString m_text;
    int m_generation = 0;
    // The generation the worker checks before each page: an older search ends at its next page.
    std::atomic<int> m_liveGeneration = 0;
    QList<PdfTextMatch> m_matches;
    std::optional<int> m_current;
    bool m_running = false;
};
