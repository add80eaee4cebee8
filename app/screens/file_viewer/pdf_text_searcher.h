#pragma once

#include <optional>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

class PdfDocumentView;
class QPainter;
class QPdfDocument;

// One place a search text was found: its page and its rectangles in the page's points.
struct PdfTextMatch
{
    int pageIndex = 0;
    QList<QRectF> rects;
};

// Finds a text in every page of a shown document, case-insensitively, in page order. Pages are
// read a few at a time on a worker (every call into the document waits for the renderer's lock,
// so the UI thread makes none); each batch lands on the event loop. The first match becomes the
// current one and is brought into view.
class PdfTextSearcher final : public QObject
{
    Q_OBJECT

public:
    static constexpr int pagesPerBatch = 8;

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
    void paintMatches(QPainter &painter, const QRectF &pageRect, int pageIndex) const;

Q_SIGNALS:
    void changed();

private:
    struct Batch
    {
        int generation = 0;
        int nextPage = 0;
        QList<PdfTextMatch> matches;
    };

    static Batch searchPages(QPdfDocument *document, QString text, int generation, int firstPage, int count);
    void runBatch(int firstPage);
    void onBatch();
    void stop();
    void goTo(int index);

    QPointer<PdfDocumentView> m_view;
    QPdfDocument *m_document;
    QFutureWatcher<Batch> m_watcher;
    QString m_text;
    int m_generation = 0;
    // The page the current search reads next once the batch in flight (of an older search) ends.
    std::optional<int> m_pendingPage;
    QList<PdfTextMatch> m_matches;
    std::optional<int> m_current;
    bool m_running = false;
};
