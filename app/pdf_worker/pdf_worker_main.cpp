// The process in which the PDF viewer opens, renders and searches a document: the document at
// file descriptor 3, the viewer's requests as frames on standard input, the answers as frames on
// standard output (pdf_worker_protocol.h). PDFium cannot be interrupted and some documents keep
// it busy for minutes or claim gigabytes; here they hold only this process, which the viewer ends
// when it closes, and which ends itself past its memory limit or when its input closes.

#include "pdf_worker/pdf_page_rects.h"
#include "pdf_worker/pdf_page_search.h"
#include "pdf_worker/pdf_worker_filter.h"
#include "pdf_worker/pdf_worker_protocol.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <poll.h>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfSearchModel>
#include <QString>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace PdfWorkerProtocol;

constexpr int documentHandle = 3;
// A batch of a search goes out after this long even when short of its pages.
constexpr std::chrono::milliseconds batchTime(1000);
// A part of a rects answer holds this many matches at most, or the matches read in this long (at
// least one), so the first highlights come at once and a newer request is read between parts.
constexpr int rectsPerPart = 200;
constexpr std::chrono::milliseconds rectsPartTime(50);
// Pages, or matches of ours, that one PDFium search of pages serves before it is renewed.
constexpr int pagesPerPageSearch = 8;
constexpr qsizetype matchesPerPageSearch = 20'000;
// Resident memory past which the process ends itself: a document that needs more is not shown.
constexpr long long residentLimitBytes = 1536ll << 20;
// How often the process says that its work goes on; the viewer allows several times as long.
constexpr std::chrono::milliseconds beatInterval(beatIntervalMs);

// Tests reach the limit with a small document by lowering it; it is never raised.
long long residentLimit()
{
    const long long lowered = qEnvironmentVariableIntValue("STELLWICK_PDF_WORKER_RESIDENT_MB") * (1ll << 20);
    return lowered > 0 ? std::min(lowered, residentLimitBytes) : residentLimitBytes;
}

void writeAll(const char *bytes, qsizetype size)
{
    qsizetype at = 0;
    while (at < size) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes + at, size_t(size - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            std::_Exit(0); // the viewer has gone
        at += written;
    }
}

// The frame, then `following` bytes of it written straight from where they are. The beat's thread
// sends too: each frame goes out whole, a render's head and rows together.
void send(const FrameWriter &writer, const uchar *following = nullptr, quint32 followingBytes = 0)
{
    static std::mutex sending;
    const QByteArray frame = writer.frame(followingBytes);
    const std::lock_guard lock(sending);
    writeAll(frame.constData(), frame.size());
    writeAll(reinterpret_cast<const char *>(following), followingBytes);
}

// Work the viewer waits for: the opening and its page sizes, a render, rectangles, a page of a
// search. Steps follow each other with short gaps between them, so work begun since the last beat
// counts as well.
std::atomic<int> workUnderWay = 0;
std::atomic<unsigned> workBegun = 0;

struct Working
{
    Working()
    {
        ++workUnderWay;
        ++workBegun;
    }
    ~Working() { --workUnderWay; }
    Working(const Working &) = delete;
    Working &operator=(const Working &) = delete;
};

// A PDFium call cannot be interrupted and takes minutes on some pages; the viewer tells that from
// a process that stopped (hung, deadlocked, swapped out) by the beats sent meanwhile from here.
void beatWhileWorking()
{
    std::thread([] {
        unsigned seen = 0;
        for (;;) {
            std::this_thread::sleep_for(beatInterval);
            const unsigned begun = workBegun;
            if (workUnderWay > 0 || begun != seen)
                send(FrameWriter(Kind::beat));
            seen = begun;
        }
    }).detach();
}

// An address-space limit holds every allocation at once; the sanitizers' shadow memory takes
// terabytes of address space, so there only the watch on resident memory below holds.
void limitAddressSpace()
{
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{rlim_t(residentLimitBytes) * 2, rlim_t(residentLimitBytes) * 2};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    // An allocation refused there ends the process as the resident watch does, not in a crash.
    std::set_new_handler([] { std::_Exit(memoryLimitExitCode); });
}

void watchResidentMemory()
{
    std::thread([] {
        const long pageBytes = ::sysconf(_SC_PAGESIZE);
        const long long limit = residentLimit();
        for (;;) {
            std::FILE *statm = std::fopen("/proc/self/statm", "r");
            long long pages = 0;
            long long resident = 0;
            if (statm) {
                if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
                    resident = 0;
                std::fclose(statm);
            }
            if (resident * pageBytes > limit)
                std::_Exit(memoryLimitExitCode);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
}

class Worker
{
public:
    Worker() { m_ok = m_file.open(documentHandle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle); }

    void handle(const QByteArray &frame)
    {
        FrameReader reader(frame);
        switch (Kind(reader.get<quint8>())) {
        case Kind::open:
            open(reader);
            break;
        case Kind::render:
            render(reader);
            break;
        case Kind::search:
            startSearch(reader);
            break;
        case Kind::rects:
            readRects(reader);
            break;
        default:
            break;
        }
    }

    // Work that goes on between requests: the page sizes, then rectangles, then a search.
    bool busy() const { return m_sizesSent < m_pageCount || !m_rects.empty() || m_search.has_value(); }
    void step()
    {
        if (m_sizesSent < m_pageCount)
            sendSizes();
        else if (!m_rects.empty())
            rectsStep();
        else if (m_search)
            searchStep();
    }

private:
    // One page of the running search; its batch goes out when full or at the end. A page with more
    // matches than a page reports is named as cut there.
    void searchStep()
    {
        const Working working;
        Search &search = *m_search;
        const PdfPageSearch::Found found = search.text.isEmpty()
            ? PdfPageSearch::Found{}
            : PdfPageSearch::find(m_pdf.getAllText(search.nextPage).text(), search.text, maxMatchesPerPage);
        for (const PdfPageSearch::Match &match : found.matches)
            search.batch.append({search.nextPage, match.textIndex, match.length});
        if (found.count > found.matches.size())
            search.cutPages.append(search.nextPage);
        ++search.nextPage;
        if (search.nextPage - search.batchStart < pagesPerFound && search.nextPage < m_pageCount
            && Clock::now() - search.batchStarted < batchTime)
            return;
        FrameWriter answer(Kind::found);
        answer.put(search.tag).put(qint32(search.nextPage)).put(quint32(search.batch.size()));
        for (const Match &match : std::as_const(search.batch))
            answer.put(qint32(match.page)).put(qint32(match.textIndex)).put(qint32(match.length));
        answer.put(quint32(search.cutPages.size()));
        for (const int page : std::as_const(search.cutPages))
            answer.put(qint32(page));
        send(answer);
        search.batch.clear();
        search.cutPages.clear();
        search.batchStart = search.nextPage;
        search.batchStarted = Clock::now();
        if (search.nextPage >= m_pageCount)
            m_search.reset();
    }

    struct Match
    {
        int page;
        int textIndex;
        int length;
    };

    using Clock = std::chrono::steady_clock;

    // Rectangles asked for: the page read and paired first, then a part at each step.
    struct RectsWork
    {
        quint32 tag;
        int page;
        QString text;
        int wanted;
        QList<PdfPageRects::Match> ranges;
        std::optional<PdfPageRects::PageReading> reading;
    };

    struct Search
    {
        quint32 tag;
        QString text;
        int nextPage = 0;
        QList<Match> batch;
        QList<int> cutPages;
        int batchStart = 0;
        Clock::time_point batchStarted = Clock::now();
    };

    // Some documents keep PDFium opening them for minutes, or for ever: the viewer tells which by
    // the beats, as for a render.
    void open(FrameReader &reader)
    {
        const Working working;
        const bool withPassword = reader.get<quint8>() != 0;
        QString password = QString::fromUtf8(reader.bytes());
        m_search.reset();
        m_rects.clear();
        m_pageSearch.reset();
        m_pageCount = 0;
        m_sizesSent = 0;
        m_pdf.close();
        m_pdf.setPassword(withPassword ? password : QString());
        if (m_ok && reader.ok())
            m_pdf.load(&m_file);
        m_pdf.setPassword(QString());
        FrameWriter answer(Kind::opened);
        if (m_ok && m_pdf.error() == QPdfDocument::Error::IncorrectPassword) {
            send(answer.put(quint8(OpenAnswer::password)).put(quint32(0)));
        } else if (!m_ok || m_pdf.status() != QPdfDocument::Status::Ready || m_pdf.pageCount() < 1) {
            send(answer.put(quint8(OpenAnswer::failed)).put(quint32(0)));
        } else {
            m_pageCount = m_pdf.pageCount();
            m_sizesSent = 0;
            send(answer.put(quint8(OpenAnswer::ready)).put(quint32(m_pageCount)));
            sendSizes();
        }
    }

    // The next frame of page sizes.
    void sendSizes()
    {
        const Working working;
        const int first = m_sizesSent;
        const int count = std::min(sizesPerFrame, m_pageCount - first);
        FrameWriter sizes(Kind::sizes);
        sizes.put(qint32(first)).put(quint32(count));
        for (int page = first; page < first + count; ++page) {
            const QSizeF size = m_pdf.pagePointSize(page);
            sizes.put(size.width()).put(size.height());
        }
        send(sizes);
        m_sizesSent = first + count;
    }

    void render(FrameReader &reader)
    {
        const Working working;
        const quint32 tag = reader.get<quint32>();
        const int page = reader.get<qint32>();
        const int pageWidth = reader.get<qint32>();
        const QSize pageSize(pageWidth, reader.get<qint32>());
        const int x = reader.get<qint32>();
        const int y = reader.get<qint32>();
        const int width = reader.get<qint32>();
        const QRect part(x, y, width, reader.get<qint32>());
        QImage image;
        if (reader.ok() && page >= 0 && page < m_pageCount && pageSize.width() > 0 && pageSize.height() > 0
            && pageSize.width() <= maxPageSide && pageSize.height() <= maxPageSide && !part.isEmpty()
            && QRect(QPoint(), pageSize).contains(part) && part.width() <= maxImageSide
            && part.height() <= maxImageSide)
            image = onPaper(renderPart(page, pageSize, part));
        // Rows of 32-bit pixels follow each other without padding.
        const quint32 bytes = quint32(image.sizeInBytes());
        FrameWriter answer(Kind::rendered);
        answer.put(tag).put(qint32(page)).put(qint32(image.width())).put(qint32(image.height())).put(bytes);
        send(answer, image.constBits(), bytes);
    }

    // The render over white paper, as the viewer shows it: opaque, so the viewer draws it by a
    // plain copy. With premultiplied colours, over white is the colour plus what alpha leaves.
    static QImage onPaper(QImage image)
    {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (QRgb *end = pixel + image.width(); pixel != end; ++pixel) {
                const uint left = 255 - qAlpha(*pixel);
                *pixel = qRgb(qRed(*pixel) + left, qGreen(*pixel) + left, qBlue(*pixel) + left);
            }
        }
        image.reinterpretAsFormat(QImage::Format_RGB32);
        return image;
    }

    // The part of the page as it lies in the page rendered whole at that size. Qt 6.4 builds the
    // matrix for a part from QRect::right() and bottom(), one short of the edges, and from the
    // page's size in points, after PDFium has fitted the page to its size in whole points; the
    // clip's size and a scaled size of one are chosen so that the product is the whole render's
    // scale, and the part gets the whole render's pixels.
    QImage renderPart(int page, QSize pageSize, QRect part)
    {
        if (part == QRect(QPoint(), pageSize))
            return m_pdf.render(page, pageSize);
        const QSizeF points = m_pdf.pagePointSize(page);
        const double wholeWidth = std::floor(points.width());
        const double wholeHeight = std::floor(points.height());
        if (wholeWidth < 1 || wholeHeight < 1)
            return {};
        const double spanX = std::round(pageSize.width() / wholeWidth * part.width() * points.width());
        const double spanY = std::round(pageSize.height() / wholeHeight * part.height() * points.height());
        if (spanX + part.x() >= (1 << 30) || spanY + part.y() >= (1 << 30))
            return {};
        QPdfDocumentRenderOptions options;
        options.setScaledSize(QSize(1, 1));
        options.setScaledClipRect(QRect(part.x(), part.y(), int(spanX) + 1, int(spanY) + 1));
        return m_pdf.render(page, part.size(), options);
    }

    void startSearch(FrameReader &reader)
    {
        const quint32 tag = reader.get<quint32>();
        const QString text = QString::fromUtf8(reader.bytes());
        m_search.reset();
        // The viewer has dropped the older search, and its rectangles with it.
        m_rects.clear();
        m_pageSearch.reset();
        if (reader.ok() && !text.isEmpty() && m_pageCount > 0)
            m_search = Search{tag, PdfPageSearch::searchedText(text)};
    }

    void readRects(FrameReader &reader)
    {
        const quint32 tag = reader.get<quint32>();
        const int page = reader.get<qint32>();
        const QString text = PdfPageSearch::searchedText(QString::fromUtf8(reader.bytes()));
        RectsWork work{tag, page, text, reader.get<qint32>(), {}, std::nullopt};
        const quint32 count = reader.count(2 * sizeof(qint32));
        work.ranges.reserve(count);
        for (quint32 range = 0; range < count; ++range) {
            const int index = reader.get<qint32>();
            work.ranges.append({index, reader.get<qint32>()});
        }
        if (reader.ok() && work.page >= 0 && work.page < m_pageCount)
            m_rects.push_back(std::move(work));
    }

    void rectsStep()
    {
        const Working working;
        RectsWork &work = m_rects.front();
        if (!work.reading) {
            work.reading.emplace(
                m_pdf, pageSearch(work.text, work.ranges.size()), work.page, work.text, work.ranges, work.wanted);
            return;
        }
        const PdfPageRects::PageReading::Part part = work.reading->next(rectsPerPart, rectsPartTime);
        FrameWriter answer(Kind::rectsRead);
        answer.put(work.tag).put(qint32(work.page)).put(qint32(part.first)).put(quint32(part.rects.size()));
        for (const QList<QRectF> &rects : part.rects) {
            const qsizetype count = std::min<qsizetype>(rects.size(), maxRectsPerMatch);
            answer.put(quint32(count));
            for (const QRectF &rect : rects.first(count))
                answer.put(rect.x()).put(rect.y()).put(rect.width()).put(rect.height());
        }
        send(answer);
        if (work.reading->done())
            m_rects.pop_front();
    }

    // PDFium's search of a page whose rectangles are asked for, where `matches` are ours on it. The
    // model sizes its tables by the document's pages, which takes milliseconds on a long document,
    // so one serves several pages; but it keeps every page's matches it read for as long as it
    // lives, so it is renewed after a few pages or many matches: the process holds the matches of
    // the pages in hand, not of every page the search has shown.
    QPdfSearchModel &pageSearch(const QString &text, qsizetype matches)
    {
        if (!m_pageSearch || m_pageSearch->searchString() != text || m_pageSearchPages >= pagesPerPageSearch
            || m_pageSearchMatches >= matchesPerPageSearch) {
            m_pageSearch = std::make_unique<QPdfSearchModel>();
            m_pageSearch->setDocument(&m_pdf);
            m_pageSearch->setSearchString(text);
            m_pageSearchPages = 0;
            m_pageSearchMatches = 0;
        }
        ++m_pageSearchPages;
        m_pageSearchMatches += matches;
        return *m_pageSearch;
    }

    QFile m_file;
    bool m_ok = false;
    QPdfDocument m_pdf;
    int m_pageCount = 0;
    int m_sizesSent = 0;
    std::optional<Search> m_search;
    std::deque<RectsWork> m_rects;
    std::unique_ptr<QPdfSearchModel> m_pageSearch;
    int m_pageSearchPages = 0;
    qsizetype m_pageSearchMatches = 0;
};

} // namespace

int main()
{
    PdfWorkerFilter::confine();
    limitAddressSpace();
    watchResidentMemory();
    beatWhileWorking();
    Worker worker;
    FrameSplitter input;
    char buffer[65536];
    for (;;) {
        // While sizes are read or a search runs, requests are taken between their steps.
        pollfd wanted{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, worker.busy() ? 0 : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return 0;
            input.append(QByteArrayView(buffer, got));
            while (const std::optional<QByteArray> frame = input.next())
                worker.handle(*frame);
            if (input.failed())
                return 1;
            continue;
        }
        if (worker.busy())
            worker.step();
    }
}
