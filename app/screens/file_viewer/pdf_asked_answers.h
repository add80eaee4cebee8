#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <QSize>
#include <vector>

// What a document's process has been asked and not yet answered, against which each of its
// answers is held before anything is kept of it: a process taken over by its document may send
// anything, and only an answer that could be true of a request is read on. Requests are noted on
// the viewer's thread before they are sent; answers are taken on the reader's thread.
class PdfAskedAnswers final
{
public:
    // Where a search answer's matches may lie: pages from `firstPage` up to before its next page.
    struct SearchStep
    {
        int firstPage;
    };

    void setPageCount(int pageCount);
    // Renders are answered in the order asked, and so are rectangles, in parts, between them; a
    // request's parts begin at the match wanted first (an index below the count, 0 without matches).
    void askRender(quint32 tag, int pageIndex, QSize part);
    void askRects(quint32 tag, int pageIndex, int matchCount, int wanted);
    // A newer search replaces the one before, though answers of the older one sent meanwhile are
    // still taken; an empty search only ends the one running. Either drops the rectangles asked
    // before it: parts of them sent meanwhile are still taken, in order, but none is owed.
    void askSearch(quint32 tag);
    void endSearch();

    // Whether an answer is owed: a render, rectangles, or a batch of the running search.
    bool owed() const;

    // Each is true, or gives what the rest of the answer must fit, when the answer fits the
    // request it answers; that request is then answered (a search moves on to the next page).
    bool takeRendered(quint32 tag, int pageIndex, QSize image);
    // A part of rectangles: the matches from `first` on, following the part before, or the first
    // match once the part before reached the last; none past the last.
    bool takeRects(quint32 tag, int pageIndex, int first, int count);
    std::optional<SearchStep> takeFound(quint32 tag, int nextPage);

private:
    struct Render
    {
        quint32 tag;
        int pageIndex;
        QSize part;
    };
    struct Rects
    {
        quint32 tag;
        int pageIndex;
        int matchCount;
        int wanted;
        int answered;
        // Asked before a newer search or the end of one: the process may leave it unanswered.
        bool dropped;
    };
    struct Search
    {
        quint32 tag;
        int nextPage;
    };

    void dropRects();

    mutable std::mutex m_mutex;
    int m_pageCount = 0;
    std::deque<Render> m_renders;
    std::deque<Rects> m_rects;
    // Oldest first; a search leaves once it has reached the last page or a newer one answered.
    std::vector<Search> m_searches;
    // The search whose answers are owed; 0 while none runs.
    quint32 m_running = 0;
};
