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
    m_requests.push_back(Request{true, tag, pageIndex, part, 0});
}

void PdfAskedAnswers::askRects(quint32 tag, int pageIndex, int matchCount)
{
    const std::lock_guard lock(m_mutex);
    m_requests.push_back(Request{false, tag, pageIndex, {}, matchCount});
}

void PdfAskedAnswers::askSearch(quint32 tag)
{
    const std::lock_guard lock(m_mutex);
    m_searches.push_back(Search{tag, 0});
    m_running = tag;
}

void PdfAskedAnswers::endSearch()
{
    const std::lock_guard lock(m_mutex);
    m_running = 0;
}

bool PdfAskedAnswers::owed() const
{
    const std::lock_guard lock(m_mutex);
    return !m_requests.empty() || m_running != 0;
}

std::optional<PdfAskedAnswers::Request> PdfAskedAnswers::takeFront(bool render, quint32 tag, int pageIndex)
{
    if (m_requests.empty())
        return std::nullopt;
    const Request front = m_requests.front();
    if (front.render != render || front.tag != tag || front.pageIndex != pageIndex)
        return std::nullopt;
    m_requests.pop_front();
    return front;
}

bool PdfAskedAnswers::takeRendered(quint32 tag, int pageIndex, QSize image)
{
    const std::lock_guard lock(m_mutex);
    const std::optional<Request> asked = takeFront(true, tag, pageIndex);
    // A part that could not be rendered comes back empty.
    return asked && (image == asked->part || image == QSize(0, 0));
}

std::optional<int> PdfAskedAnswers::takeRects(quint32 tag, int pageIndex)
{
    const std::lock_guard lock(m_mutex);
    const std::optional<Request> asked = takeFront(false, tag, pageIndex);
    return asked ? std::optional<int>(asked->matchCount) : std::nullopt;
}

std::optional<PdfAskedAnswers::SearchStep> PdfAskedAnswers::takeFound(quint32 tag, int nextPage)
{
    const std::lock_guard lock(m_mutex);
    const auto search
        = std::find_if(m_searches.begin(), m_searches.end(), [tag](const Search &asked) { return asked.tag == tag; });
    if (search == m_searches.end())
        return std::nullopt;
    const int first = search->nextPage;
    if (nextPage <= first || nextPage > std::min(first + PdfWorkerProtocol::pagesPerFound, m_pageCount))
        return std::nullopt;
    search->nextPage = nextPage;
    const bool done = nextPage == m_pageCount;
    // The process answers in order: searches older than this one were replaced there.
    m_searches.erase(m_searches.begin(), done ? search + 1 : search);
    if (done && m_running == tag)
        m_running = 0;
    return SearchStep{first};
}
