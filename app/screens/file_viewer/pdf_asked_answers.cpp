/*
 * Keeps requests in three containers under one mutex and matches incoming answers against them.
 * Renders and rectangles are matched at the front of their queues, searches by tag. The ask
 * functions append, and the take functions check an answer and then advance or remove what it
 * matched.
 */
#include "screens/file_viewer/pdf_asked_answers.h"

#include "pdf_worker/pdf_worker_protocol.h"

#include <algorithm>

void PdfAskedAnswers::setPageCount(int pageCount)
{
    const std::lock_guard lock(m_mutex);
    m_pageCount = pageCount;
}

void PdfAskedAnswers::askRender(quint32 tag, int pageIndex, QSize part)
{
    const std::lock_guard lock(m_mutex);
    m_renders.push_back(Render{tag, pageIndex, part});
}

void PdfAskedAnswers::askRects(quint32 tag, int pageIndex, int matchCount, int wanted)
{
    const std::lock_guard lock(m_mutex);
    m_rects.push_back(Rects{tag, pageIndex, matchCount, wanted, 0, false});
}

void PdfAskedAnswers::askSearch(quint32 tag)
{
    const std::lock_guard lock(m_mutex);
    m_searches.push_back(Search{tag, 0});
    // Tags must be nonzero: 0 here means no search runs, and owed() would then miss this one.
    m_running = tag;
    dropRects();
}

void PdfAskedAnswers::endSearch()
{
    const std::lock_guard lock(m_mutex);
    m_running = 0;
    dropRects();
}

// The caller holds m_mutex, which is not recursive, so locking here again would deadlock.
void PdfAskedAnswers::dropRects()
{
    for (Rects &rects : m_rects)
        rects.dropped = true;
}

bool PdfAskedAnswers::owed() const
{
    const std::lock_guard lock(m_mutex);
    return !m_renders.empty() || m_running != 0
        || std::any_of(m_rects.cbegin(), m_rects.cend(), [](const Rects &rects) { return !rects.dropped; });
}

bool PdfAskedAnswers::takeRendered(quint32 tag, int pageIndex, QSize image)
{
    const std::lock_guard lock(m_mutex);
    if (m_renders.empty())
        return false;
    const Render asked = m_renders.front();
    if (asked.tag != tag || asked.pageIndex != pageIndex)
        return false;
    // Past this point the request is used up, even when the size check below refuses the image.
    m_renders.pop_front();
    // A part that could not be rendered comes back empty.
    return image == asked.part || image == QSize(0, 0);
}

bool PdfAskedAnswers::takeRects(quint32 tag, int pageIndex, int first, int count)
{
    const std::lock_guard lock(m_mutex);
    const auto fits = [&](const Rects &asked) {
        // Parts wrap round: with 10 matches and 7 wanted, the first part starts at 7 and holds at
        // most 3; after those, (7 + 3) % 10 puts the next at 0.
        const int next = asked.matchCount > 0 ? (asked.wanted + asked.answered) % asked.matchCount : 0;
        // Only a request without matches is answered by an empty part.
        return asked.tag == tag && asked.pageIndex == pageIndex && first == next && (count > 0 || asked.matchCount == 0)
            && count <= asked.matchCount - asked.answered && count <= asked.matchCount - first;
    };
    // The process leaves dropped requests where it was, even in the middle of their parts.
    while (!m_rects.empty() && !fits(m_rects.front()) && m_rects.front().dropped)
        m_rects.pop_front();
    if (m_rects.empty() || !fits(m_rects.front()))
        return false;
    Rects &asked = m_rects.front();
    asked.answered += count;
    // Without matches this is 0 == 0, so the single empty part completes the request.
    if (asked.answered == asked.matchCount)
        m_rects.pop_front();
    return true;
}

std::optional<PdfAskedAnswers::SearchStep> PdfAskedAnswers::takeFound(quint32 tag, int nextPage)
{
    const std::lock_guard lock(m_mutex);
    const auto search
        = std::find_if(m_searches.begin(), m_searches.end(), [tag](const Search &asked) { return asked.tag == tag; });
    if (search == m_searches.end())
        return std::nullopt;
    // Copied now, because the search moves on and the erase below invalidates the iterator.
    const int first = search->nextPage;
    if (nextPage <= first || nextPage > std::min(first + PdfWorkerProtocol::pagesPerFound, m_pageCount))
        return std::nullopt;
    search->nextPage = nextPage;
    const bool done = nextPage == m_pageCount;
    // The process answers in order: searches older than this one were replaced there.
    m_searches.erase(m_searches.begin(), done ? search + 1 : search);
    // An older search reaching the last page leaves the newer one still owed.
    if (done && m_running == tag)
        m_running = 0;
    return SearchStep{first};
}
