/*
 * Reads framed answers of a worker process from a pipe on its own thread, checks them and hands
 * them to the receiver's thread. run repeats readAnswer, which skips beats and passes other frames
 * to the parser for their kind, and post, which blocks while too many answers wait unhandled.
 * Found, rectangle and rendered answers must also match what PdfAskedAnswers says was asked.
 * Reading ends with Closed when the data ends or a read fails, or after the first Malformed;
 * destruction ends it without a further answer.
 */
#include "screens/file_viewer/pdf_answer_reader.h"

#include "pdf_worker/pdf_worker_protocol.h"
#include "screens/file_viewer/pdf_asked_answers.h"
#include "screens/file_viewer/pdf_match_marks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <QObject>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace PdfWorkerProtocol;

namespace {

using PdfAnswer = PdfAnswerReader::Answer;

// Items of an answer read between two looks at whether the reader is going.
constexpr quint32 itemsBetweenStopChecks = 4096;

// The largest frame that can hold an answer of the kind; 0 for a kind the process never sends.
quint32 answerBytesLimit(Kind kind)
{
    // readAnswer has already refused lengths below 1, so a limit of 0 refuses every other kind.
    switch (kind) {
    case Kind::opened:
        return openedBytes;
    case Kind::sizes:
        return sizesMaxBytes;
    case Kind::rendered:
        return maxFrameBytes;
    case Kind::found:
        return foundMaxBytes;
    case Kind::rectsRead:
        return rectsReadMaxBytes;
    case Kind::beat:
        return beatBytes;
    default:
        return 0;
    }
}

// Malformed is an answer that reaches the receiver; an empty optional means instead that the data
// ended or the reader is stopping.
std::optional<PdfAnswer> malformedAnswer()
{
    return PdfAnswer(PdfAnswerReader::Malformed{});
}

std::optional<PdfAnswer> openedAnswer(FrameReader &reader)
{
    const quint8 answer = reader.get<quint8>();
    const quint32 count = reader.get<quint32>();
    // One check after the reads covers both fields, and atEnd() refuses a frame with bytes left
    // over. The range check relies on failed being the highest OpenAnswer.
    if (!reader.ok() || !reader.atEnd() || answer > quint8(OpenAnswer::failed))
        return malformedAnswer();
    return PdfAnswer(PdfAnswerReader::Opened{answer, count});
}

std::optional<PdfAnswer> sizesAnswer(FrameReader &reader)
{
    const int first = reader.get<qint32>();
    const quint32 count = reader.count(2 * sizeof(double));
    QList<QSizeF> sizes;
    sizes.reserve(count);
    for (quint32 page = 0; page < count; ++page) {
        // Read in a statement of its own: C++ leaves the order of function arguments open, so two
        // reads in one call could swap width and height.
        const double width = reader.get<double>();
        const QSizeF size(width, reader.get<double>());
        // A page without a usable size is shown as a letter page.
        sizes.append(size.isValid() && !size.isEmpty() ? size : QSizeF(612, 792));
    }
    if (!reader.ok() || !reader.atEnd())
        return malformedAnswer();
    return PdfAnswer(PdfAnswerReader::Sizes{first, std::move(sizes)});
}

// A batch of the search asked for: matches on the pages of its step only, in page order and each
// page's in text order, no more on a page than a page may report; a page said to be cut there
// lies in the step, holds that many, and is named once, in page order.
std::optional<PdfAnswer> foundAnswer(FrameReader &reader, PdfAskedAnswers &asked, const std::atomic<bool> &stopping)
{
    const quint32 tag = reader.get<quint32>();
    const int nextPage = reader.get<qint32>();
    const quint32 count = reader.count(3 * sizeof(qint32));
    // The request is consulted only once the head has been read whole.
    const auto step = reader.ok() ? asked.takeFound(tag, nextPage) : std::nullopt;
    // Four pages allow at most 4 * maxMatchesPerPage matches. The 64-bit product does not wrap,
    // and the limit is applied before memory is reserved for the count.
    if (!step || count > quint64(nextPage - step->firstPage) * maxMatchesPerPage)
        return malformedAnswer();
    QList<PdfTextMatch> matches;
    matches.reserve(count);
    // Per page of the step, which takeFound holds to a batch's pages.
    QList<int> perPage(nextPage - step->firstPage, 0);
    int onPage = 0;
    for (quint32 at = 0; at < count; ++at) {
        // Looks at 0, 4096, 8192 and so on. run sees the same flag and posts nothing.
        if (at % itemsBetweenStopChecks == 0 && stopping)
            return std::nullopt;
        const int page = reader.get<qint32>();
        const int index = reader.get<qint32>();
        const int length = reader.get<qint32>();
        const PdfTextMatch *last = matches.isEmpty() ? nullptr : &matches.constLast();
        const bool samePage = last && last->pageIndex == page;
        // Pages never go back, so one running counter is enough: it restarts at 1 when the page
        // changes.
        onPage = samePage ? onPage + 1 : 1;
        // In a step over pages 10 to 13, after a match on page 11 at index 40, page 11 at 41 or
        // page 12 at 0 may follow; page 11 at 40 or page 10 may not.
        if (page < step->firstPage || page >= nextPage || index < 0 || length < 1 || onPage > maxMatchesPerPage
            || (last && (page < last->pageIndex || (samePage && index <= last->textIndex))))
            return malformedAnswer();
        matches.append(PdfTextMatch{page, index, length, {}});
        // Overwritten by each match of the page, so the last one leaves the page's total.
        perPage[page - step->firstPage] = onPage;
    }
    const quint32 cutCount = reader.count(sizeof(qint32));
    if (cutCount > quint32(perPage.size()))
        return malformedAnswer();
    QList<int> cutPages;
    cutPages.reserve(cutCount);
    for (quint32 at = 0; at < cutCount; ++at) {
        const int page = reader.get<qint32>();
        // The range is tested first because perPage has entries only for the step's pages; the
        // lookup would otherwise run out of bounds.
        if (page < step->firstPage || page >= nextPage || perPage.at(page - step->firstPage) != maxMatchesPerPage
            || (!cutPages.isEmpty() && page <= cutPages.constLast()))
            return malformedAnswer();
        cutPages.append(page);
    }
    if (!reader.ok() || !reader.atEnd())
        return malformedAnswer();
    return PdfAnswer(PdfAnswerReader::Found{tag, nextPage, std::move(matches), std::move(cutPages)});
}

// A part of the rectangles asked for: the page asked for, the matches that follow the part before,
// no more for one match than a match may have.
std::optional<PdfAnswer> rectsAnswer(FrameReader &reader, PdfAskedAnswers &asked, const std::atomic<bool> &stopping)
{
    const quint32 tag = reader.get<quint32>();
    const int page = reader.get<qint32>();
    const int first = reader.get<qint32>();
    const quint32 matchCount = reader.count(sizeof(quint32));
    // takeRects comes last, so it sees only a readable head whose count is within the limit and
    // fits an int.
    if (!reader.ok() || matchCount > quint32(maxMatchesPerPage) || !asked.takeRects(tag, page, first, int(matchCount)))
        return malformedAnswer();
    QList<QList<QRectF>> rects(matchCount);
    for (QList<QRectF> &match : rects) {
        if (stopping)
            return std::nullopt;
        const quint32 count = reader.count(4 * sizeof(double));
        // Checked before the count is used to reserve memory.
        if (!reader.ok() || count > quint32(maxRectsPerMatch))
            return malformedAnswer();
        match.reserve(count);
        for (quint32 at = 0; at < count; ++at) {
            // Separate statements again keep the four reads in the frame's order.
            const double x = reader.get<double>();
            const double y = reader.get<double>();
            const double width = reader.get<double>();
            match.append(QRectF(x, y, width, reader.get<double>()));
        }
    }
    if (!reader.ok() || !reader.atEnd())
        return malformedAnswer();
    // Built here, on the reader's thread, so the receiver gets the region ready-made.
    QRegion marks = PdfMatchMarks::regionOf(rects);
    return PdfAnswer(PdfAnswerReader::RectsRead{tag, page, first, std::move(rects), std::move(marks)});
}

} // namespace

// Takes over fd, which the destructor closes; asked and receiver must outlive the thread. The
// descriptor should be non-blocking: a blocking read could not be interrupted by wake(). The
// thread runs as soon as m_thread is initialised, so the members it uses must be declared before
// it. If eventfd fails, m_wake is negative and only the pipe is polled.
PdfAnswerReader::PdfAnswerReader(int fd, PdfAskedAnswers &asked, QObject *receiver, Handler handler)
    : m_fd(fd)
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_asked(asked)
    , m_receiver(receiver)
    , m_handler(std::move(handler))
    , m_pending(std::make_shared<Pending>())
    , m_buffer(std::make_unique<char[]>(bufferBytes))
    , m_thread([this] { run(); })
{ }

PdfAnswerReader::~PdfAnswerReader()
{
    {
        // Set under the mutex, so post cannot miss the change between testing its condition and
        // going to sleep.
        const std::lock_guard lock(m_pending->mutex);
        m_stopping = true;
    }
    // The thread may be held in post or asleep in poll; the notification ends the first wait and
    // wake() the second.
    m_pending->taken.notify_all();
    wake();
    // Joined before the descriptors are closed, so the thread never uses a closed or reused
    // number.
    m_thread.join();
    ::close(m_fd);
    if (m_wake >= 0)
        ::close(m_wake);
}

PdfAnswerReader::Progress PdfAnswerReader::progress() const
{
    // Each read on its own: the watch compares looks a second apart, not one instant.
    constexpr auto relaxed = std::memory_order_relaxed;
    return Progress{m_bytesRead.load(relaxed), m_answersRead.load(relaxed), m_framesBegun.load(relaxed),
        m_inFrame.load(relaxed), m_holds.load(relaxed), m_held.load(relaxed)};
}

bool PdfAnswerReader::waitUntilHeld(std::chrono::milliseconds atMost) const
{
    std::unique_lock lock(m_pending->mutex);
    // post notifies the same condition when a hold begins. Returns false if none is seen in time.
    return m_pending->taken.wait_for(lock, atMost, [this] { return m_held.load(); });
}

void PdfAnswerReader::writerExited()
{
    // The flag is set before the wake-up, so the woken thread finds it at the top of its loop.
    m_writerExited = true;
    wake();
}

void PdfAnswerReader::wake()
{
    // An eventfd takes writes of eight bytes.
    const quint64 one = 1;
    if (m_wake >= 0) [[maybe_unused]]
        const ssize_t written = ::write(m_wake, &one, sizeof one);
}

void PdfAnswerReader::frameBegun()
{
    // Called for each piece of a frame, but only the first counts. The reader's thread alone
    // writes these values, so a separate load and store are enough.
    if (m_inFrame.load(std::memory_order_relaxed))
        return;
    m_framesBegun.fetch_add(1, std::memory_order_relaxed);
    m_inFrame.store(true, std::memory_order_relaxed);
}

// A beat ends its frame without counting as an answer.
void PdfAnswerReader::frameRead(bool answer)
{
    m_inFrame.store(false, std::memory_order_relaxed);
    if (answer)
        m_answersRead.fetch_add(1, std::memory_order_relaxed);
}

bool PdfAnswerReader::beatTaken()
{
    ++m_beats;
    const auto interval = std::chrono::milliseconds(beatIntervalMs);
    // The allowance is a total since m_readingSince, not a rate: after ten intervals beatsAhead +
    // 10 beats may have come, so beats that piled up in the pipe during a hold still pass.
    return m_beats <= beatsAhead + quint64((std::chrono::steady_clock::now() - m_readingSince) / interval);
}

void PdfAnswerReader::run()
{
    while (!m_stopping) {
        std::optional<PdfAnswer> answer = readAnswer();
        // Tested before the empty result: a stop also gives one, and it must not be posted as
        // Closed.
        if (m_stopping)
            return;
        if (!answer) {
            post(Closed{});
            return;
        }
        frameRead(true);
        // Looked up before the move below empties the answer. After a malformed one the start of
        // the next frame may be unknown, so reading ends.
        const bool last = std::holds_alternative<Malformed>(*answer);
        post(std::move(*answer));
        if (last)
            return;
    }
}

void PdfAnswerReader::post(PdfAnswer &&answer)
{
    {
        std::unique_lock lock(m_pending->mutex);
        // count covers answers posted but not yet taken up. While it is at the limit this thread
        // reads nothing, so unread data stays in the pipe.
        const auto room = [this] { return m_pending->count < waitingAnswersLimit || m_stopping; };
        if (!room()) {
            m_holds.fetch_add(1, std::memory_order_relaxed);
            m_held = true;
            // Whoever waits for the hold; the reader itself waits on.
            m_pending->taken.notify_all();
            m_pending->taken.wait(lock, room);
            m_held = false;
        }
        if (m_stopping)
            return;
        ++m_pending->count;
    }
    // The call holds its own handler and a share of Pending, not the reader, so it can still run
    // after the reader is gone.
    QMetaObject::invokeMethod(
        m_receiver,
        [handler = m_handler, pending = m_pending, answer = std::move(answer)]() mutable {
            {
                // Unlocked before the handler runs: a handler that deletes the reader would
                // otherwise meet this mutex again in the destructor and deadlock.
                const std::lock_guard lock(pending->mutex);
                --pending->count;
            }
            pending->taken.notify_all();
            handler(std::move(answer));
        },
        Qt::QueuedConnection);
}

// Copies from the buffer first and reads the pipe only when the buffer is empty. False means stop,
// end of data or an error; into may then be partly filled.
bool PdfAnswerReader::readExactly(char *into, qsizetype size)
{
    while (size > 0) {
        if (m_stopping)
            return false;
        if (m_at < m_end) {
            frameBegun();
            // A 4-byte length with 3 bytes buffered takes those 3, refills the buffer and takes
            // the last one.
            const qsizetype taken = std::min(size, m_end - m_at);
            std::memcpy(into, m_buffer.get() + m_at, size_t(taken));
            m_at += taken;
            into += taken;
            size -= taken;
            continue;
        }
        // Once the process has exited, what it wrote is all in the pipe: a process it left behind
        // holding the pipe is not waited for.
        if (m_writerExited && !m_leftAfterExit) {
            // Asked once, then counted down by the reads below. A failed query counts as nothing
            // left.
            int left = 0;
            m_leftAfterExit = ::ioctl(m_fd, FIONREAD, &left) == 0 ? left : 0;
        }
        // An empty optional does not equal 0, so this ends nothing while the process is still
        // running.
        if (m_leftAfterExit == 0)
            return false;
        // Large reads (a page's pixels) go straight to where they belong.
        const bool direct = size >= bufferBytes;
        // A direct read asks for no more than is missing and leaves the next frame in the pipe; a
        // buffered one may read ahead. After the exit both are capped by what was left then.
        qsizetype readable = direct ? size : bufferBytes;
        if (m_leftAfterExit)
            readable = std::min(readable, *m_leftAfterExit);
        const ssize_t got = ::read(m_fd, direct ? into : m_buffer.get(), size_t(readable));
        if (got > 0) {
            m_bytesRead.fetch_add(quint64(got), std::memory_order_relaxed);
            if (m_leftAfterExit)
                *m_leftAfterExit -= got;
            if (direct) {
                frameBegun();
                into += got;
                size -= got;
            } else {
                m_at = 0;
                m_end = got;
            }
            continue;
        }
        // End of file: no process holds the writing end any more.
        if (got == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // Nothing to read yet. m_wake is never read back, so after wake() each later poll returns
        // at once, and the checks at the top of the loop decide what follows.
        pollfd wanted[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(wanted, m_wake >= 0 ? 2 : 1, -1) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

std::optional<PdfAnswer> PdfAnswerReader::readAnswer()
{
    quint32 length = 0;
    char kind = 0;
    // Beats come between answers, whatever was asked: they only show the process is alive.
    do {
        // Only a beat leads to a second round. Its frame is closed before the next read, so a
        // quiet pipe does not look like a frame stuck halfway.
        if (kind != 0)
            frameRead(false);
        if (!readExactly(reinterpret_cast<char *>(&length), sizeof length))
            return std::nullopt;
        length = qFromLittleEndian(length);
        // The length counts the kind byte but not its own four bytes.
        if (length < 1 || length > maxFrameBytes)
            return malformedAnswer();
        if (!readExactly(&kind, 1))
            return std::nullopt;
        // Checked before a byte of it is kept: no answer of the kind can be longer.
        if (length > answerBytesLimit(Kind(kind)))
            return malformedAnswer();
        if (Kind(kind) == Kind::beat && !beatTaken())
            return malformedAnswer();
    } while (Kind(kind) == Kind::beat);
    if (Kind(kind) == Kind::rendered)
        return readRendered(length);
    QByteArray frame(length, Qt::Uninitialized);
    // The kind goes back in front, so FrameReader sees the whole frame and skips that byte first.
    frame[0] = kind;
    if (!readExactly(frame.data() + 1, length - 1))
        return std::nullopt;
    FrameReader reader(frame);
    reader.get<quint8>();
    switch (Kind(kind)) {
    case Kind::opened:
        return openedAnswer(reader);
    case Kind::sizes:
        return sizesAnswer(reader);
    case Kind::found:
        return foundAnswer(reader, m_asked, m_stopping);
    case Kind::rectsRead:
        return rectsAnswer(reader, m_asked, m_stopping);
    default:
        return malformedAnswer();
    }
}

std::optional<PdfAnswer> PdfAnswerReader::readRendered(quint32 length)
{
    // Keeps the head from being read beyond a shorter frame.
    if (length < renderedHeadBytes)
        return malformedAnswer();
    char head[renderedHeadBytes] = {char(Kind::rendered)};
    if (!readExactly(head + 1, renderedHeadBytes - 1))
        return std::nullopt;
    FrameReader reader(QByteArrayView(head, renderedHeadBytes));
    reader.get<quint8>();
    const quint32 tag = reader.get<quint32>();
    const int page = reader.get<qint32>();
    const int width = reader.get<qint32>();
    const int height = reader.get<qint32>();
    const quint32 bytes = reader.get<quint32>();
    // The sizes must agree: 800 x 600 needs 1,920,000 bytes of pixels and a length of
    // renderedHeadBytes more. takeRendered comes last, so a frame that contradicts itself never
    // reaches the request.
    if (!reader.ok() || width < 0 || height < 0 || width > maxImageSide || height > maxImageSide
        || bytes != quint64(width) * quint64(height) * 4 || length != renderedHeadBytes + bytes
        || !m_asked.takeRendered(tag, page, QSize(width, height)))
        return malformedAnswer();
    // A side of 0 is a valid answer, passed on with a null image.
    if (bytes == 0)
        return PdfAnswer(Rendered{tag, page, QImage()});
    // The rows come in the image's own layout: 32-bit pixels, rows without padding.
    QImage image(width, height, QImage::Format_RGB32);
    // Also refuses an image that could not be allocated, whose size is 0, before anything is
    // written to its bits.
    if (image.sizeInBytes() != qsizetype(bytes))
        return malformedAnswer();
    // The pixels are read into the image itself, without a frame-sized copy in between.
    if (!readExactly(reinterpret_cast<char *>(image.bits()), bytes))
        return std::nullopt;
    return PdfAnswer(Rendered{tag, page, std::move(image)});
}
