#include "screens/file_viewer/pdf_answer_reader.h"

#include "pdf_worker/pdf_worker_protocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <QObject>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace PdfWorkerProtocol;

namespace {

using PdfAnswer = PdfAnswerReader::Answer;

std::optional<PdfAnswer> malformedAnswer()
{
    return PdfAnswer(PdfAnswerReader::Malformed{});
}

std::optional<PdfAnswer> openedAnswer(FrameReader &reader)
{
    const quint8 answer = reader.get<quint8>();
    const quint32 count = reader.get<quint32>();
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
        const double width = reader.get<double>();
        const QSizeF size(width, reader.get<double>());
        // A page without a usable size is shown as a letter page.
        sizes.append(size.isValid() && !size.isEmpty() ? size : QSizeF(612, 792));
    }
    if (!reader.ok() || !reader.atEnd())
        return malformedAnswer();
    return PdfAnswer(PdfAnswerReader::Sizes{first, std::move(sizes)});
}

std::optional<PdfAnswer> foundAnswer(FrameReader &reader)
{
    const quint32 tag = reader.get<quint32>();
    const int nextPage = reader.get<qint32>();
    const quint32 count = reader.count(3 * sizeof(qint32));
    QList<PdfTextMatch> matches;
    matches.reserve(count);
    for (quint32 at = 0; at < count; ++at) {
        const int page = reader.get<qint32>();
        const int index = reader.get<qint32>();
        matches.append(PdfTextMatch{page, index, reader.get<qint32>(), {}});
    }
    if (!reader.ok() || !reader.atEnd())
        return malformedAnswer();
    return PdfAnswer(PdfAnswerReader::Found{tag, nextPage, std::move(matches)});
}

std::optional<PdfAnswer> rectsAnswer(FrameReader &reader)
{
    const quint32 tag = reader.get<quint32>();
    const int page = reader.get<qint32>();
    QList<QList<QRectF>> rects(reader.count(sizeof(quint32)));
    for (QList<QRectF> &match : rects) {
        const quint32 count = reader.count(4 * sizeof(double));
        match.reserve(count);
        for (quint32 at = 0; at < count; ++at) {
            const double x = reader.get<double>();
            const double y = reader.get<double>();
            const double width = reader.get<double>();
            match.append(QRectF(x, y, width, reader.get<double>()));
        }
    }
    if (!reader.ok() || !reader.atEnd())
        return malformedAnswer();
    return PdfAnswer(PdfAnswerReader::RectsRead{tag, page, std::move(rects)});
}

} // namespace

PdfAnswerReader::PdfAnswerReader(int fd, QObject *receiver, Handler handler)
    : m_fd(fd)
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_receiver(receiver)
    , m_handler(std::move(handler))
    , m_buffer(std::make_unique<char[]>(bufferBytes))
    , m_thread([this] { run(); })
{ }

PdfAnswerReader::~PdfAnswerReader()
{
    m_stopping = true;
    const quint64 one = 1;
    if (m_wake >= 0) [[maybe_unused]]
        const ssize_t written = ::write(m_wake, &one, sizeof one);
    m_thread.join();
    ::close(m_fd);
    if (m_wake >= 0)
        ::close(m_wake);
}

void PdfAnswerReader::run()
{
    while (!m_stopping) {
        std::optional<PdfAnswer> answer = readAnswer();
        if (m_stopping)
            return;
        if (!answer) {
            post(Closed{});
            return;
        }
        const bool last = std::holds_alternative<Malformed>(*answer);
        post(std::move(*answer));
        if (last)
            return;
    }
}

void PdfAnswerReader::post(PdfAnswer &&answer)
{
    QMetaObject::invokeMethod(
        m_receiver, [handler = m_handler, answer = std::move(answer)]() mutable { handler(std::move(answer)); },
        Qt::QueuedConnection);
}

bool PdfAnswerReader::readExactly(char *into, qsizetype size)
{
    while (size > 0) {
        if (m_stopping)
            return false;
        if (m_at < m_end) {
            const qsizetype taken = std::min(size, m_end - m_at);
            std::memcpy(into, m_buffer.get() + m_at, size_t(taken));
            m_at += taken;
            into += taken;
            size -= taken;
            continue;
        }
        // Large reads (a page's pixels) go straight to where they belong.
        const bool direct = size >= bufferBytes;
        const ssize_t got = ::read(m_fd, direct ? into : m_buffer.get(), size_t(direct ? size : bufferBytes));
        if (got > 0) {
            if (direct) {
                into += got;
                size -= got;
            } else {
                m_at = 0;
                m_end = got;
            }
            continue;
        }
        if (got == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        pollfd wanted[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(wanted, m_wake >= 0 ? 2 : 1, -1) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

std::optional<PdfAnswer> PdfAnswerReader::readAnswer()
{
    quint32 length = 0;
    if (!readExactly(reinterpret_cast<char *>(&length), sizeof length))
        return std::nullopt;
    length = qFromLittleEndian(length);
    if (length < 1 || length > maxFrameBytes)
        return malformedAnswer();
    char kind = 0;
    if (!readExactly(&kind, 1))
        return std::nullopt;
    if (Kind(kind) == Kind::rendered)
        return readRendered(length);
    QByteArray frame(length, Qt::Uninitialized);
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
        return foundAnswer(reader);
    case Kind::rectsRead:
        return rectsAnswer(reader);
    default:
        return malformedAnswer();
    }
}

std::optional<PdfAnswer> PdfAnswerReader::readRendered(quint32 length)
{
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
    if (!reader.ok() || width < 0 || height < 0 || width > maxImageSide || height > maxImageSide
        || bytes != quint64(width) * quint64(height) * 4 || length != renderedHeadBytes + bytes)
        return malformedAnswer();
    if (bytes == 0)
        return PdfAnswer(Rendered{tag, page, QImage()});
    // The rows come in the image's own layout: 32-bit pixels, rows without padding.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.sizeInBytes() != qsizetype(bytes))
        return malformedAnswer();
    if (!readExactly(reinterpret_cast<char *>(image.bits()), bytes))
        return std::nullopt;
    return PdfAnswer(Rendered{tag, page, std::move(image)});
}
