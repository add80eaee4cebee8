#pragma once

#include "screens/file_viewer/pdf_text_match.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QSet>

class PdfDocumentView;
class PdfWorkerProcess;
class QPainter;

// Finds a text in every page of a shown document as Qt PDF's search finds it (PdfPageSearch), in
// page order. The document's process reads the pages one after another and hands over a batch
// every few pages; a newer search or a reset replaces the running one there, and nothing here
// waits for it. The matches' rectangles are read per page only when that page is painted or a
// match on it is gone to, and come in parts, the current match's first, drawn as they come; a
// newer search or a reset drops what is still to come. The first match becomes the current one
// and is brought into view, unless the view was moved before its rectangles came. When the
// document's process is replaced, a running search starts again in the new one; when the view
// fails, it ends. A search ends once it holds `maxMatches`, with those, as cut where more were found.
class PdfTextSearcher final : public QObject
{
    Q_OBJECT

public:
    // Far more than a reader steps through, and little memory with their rectangles.
    static constexpr qsizetype maxMatches = 100'000;

    explicit PdfTextSearcher(PdfDocumentView *view, QObject *parent = nullptr);
    ~PdfTextSearcher() override;

    // An empty text ends the search and finds nothing.
    void startSearch(const QString &text);
    void reset();

    const QList<PdfTextMatch> &matches() const { return m_matches; }
    std::optional<int> currentIndex() const { return m_current; }
    bool isRunning() const { return m_running; }
    // Whether more matches were found than are held: a page held more than a page reports, or the
    // search found more than `maxMatches`.
    bool matchesCut() const { return m_cut; }
    void goToNext();
    void goToPrevious();

    // The page painter that marks the matches on a page, the current one stronger. What an answer
    // holds cannot slow it: the page's marks are one region, clipped to the page, each part of it
    // united as it was read, off the UI thread; going to another match changes none of it.
    void paintMatches(QPainter &painter, const QRectF &pageRect, int pageIndex);
    // Asks for the rectangles of the page's matches; changed follows as each part lands.
    void loadRects(int pageIndex);
    bool rectsLoaded(int pageIndex) const { return m_rectPagesDone.contains(pageIndex); }

Q_SIGNALS:
    void changed();

private:
    void onFound(quint32 tag, int nextPage, const QList<PdfTextMatch> &matches, const QList<int> &cutPages);
    void onRects(quint32 tag, int pageIndex, int first, const QList<QList<QRectF>> &rects, const QRegion &marks);
    void onEnded();
    void onReopened();
    void listenTo(PdfWorkerProcess *worker);
    void reveal();
    std::pair<qsizetype, qsizetype> matchesOn(int pageIndex) const;
    bool hasRects(int matchIndex) const;
    void cancelRunning();
    void askRectsAgain();
    void stop();
    void goTo(int index);
    QPoint scrollPosition() const;

    QPointer<PdfDocumentView> m_view;
    QPointer<PdfWorkerProcess> m_worker;
    int m_pageCount;
    // The search whose answers count; 0 while none runs or was found.
    quint32 m_tag = 0;
    QString m_text;
    QSet<int> m_rectPagesAsked;
    QSet<int> m_rectPagesDone;
    // Per page asked: the match its rectangles were asked from (counted on the page), and how many
    // of its matches have them, from that one on, then from its first.
    QHash<int, qsizetype> m_rectsFrom;
    QHash<int, qsizetype> m_rectsCome;
    // Per page: its matches' marks, in PdfMatchMarks' units.
    QHash<int, QRegion> m_marks;
    bool m_revealPending = false;
    // Where the view was when the current match was gone to: moved since, it is not moved back.
    QPoint m_revealFrom;
    QList<PdfTextMatch> m_matches;
    std::optional<int> m_current;
    bool m_running = false;
    bool m_cut = false;
};
