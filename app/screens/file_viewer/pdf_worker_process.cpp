#include "screens/file_viewer/pdf_worker_process.h"

#include "clock_timer.h"
#include "debug_log.h"
#include "pdf_worker/pdf_worker_protocol.h"

#include <csignal>
#include <fcntl.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <sys/prctl.h>
#include <unistd.h>

using namespace PdfWorkerProtocol;

namespace {
// Where the worker finds the document; a number the process start leaves alone.
constexpr int workerDocumentHandle = 3;
// Above the standard streams, which the process start rewires before the handle is moved to 3.
constexpr int workerHandleFloor = 10;
// The longest the answers are read in one turn of the event loop.
constexpr qint64 readTurnMs = 8;

std::optional<QString> &programForTests()
{
    static std::optional<QString> path;
    return path;
}

QImage imageFrom(int width, int height, QByteArrayView rows)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), rows.data() + qsizetype(y) * width * 4, size_t(width) * 4);
    return image;
}
} // namespace

PdfWorkerProcess::PdfWorkerProcess(int fd, QObject *parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_limit(new ClockTimer(this))
    , m_input(std::make_unique<FrameSplitter>())
{
    m_limit->setSingleShot(true);
    connect(m_limit, &ClockTimer::timeout, this, [this] {
        debugLog(QStringLiteral("[PdfViewer] the document did not open in time"));
        finishOpening(OpenAnswer::failed);
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] {
        if (!m_readPosted)
            readAnswers();
    });
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        m_atMemoryLimit = status == QProcess::NormalExit && exitCode == memoryLimitExitCode;
        if (m_opening) {
            finishOpening(OpenAnswer::failed);
        } else if (m_opened) {
            m_gone = true;
            debugLog(m_atMemoryLimit ? QStringLiteral("[PdfViewer] the document's process reached its memory limit")
                                     : QStringLiteral("[PdfViewer] the document's process ended"));
            Q_EMIT ended();
        }
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || m_gone)
            return;
        debugLog(QStringLiteral("[PdfViewer] no PDF worker: ") + m_process->errorString());
        m_gone = true;
        m_opening = false;
        m_limit->stop();
        // Never from inside the process's own signal or the constructor: the listener may delete us.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT opened(OpenAnswer::missingProgram, {}); }, Qt::QueuedConnection);
    });
    const int handed = ::fcntl(fd, F_DUPFD_CLOEXEC, workerHandleFloor);
    if (handed < 0) {
        debugLog(QStringLiteral("[PdfViewer] the document's handle could not be passed on"));
        m_gone = true;
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT opened(OpenAnswer::failed, {}); }, Qt::QueuedConnection);
        return;
    }
    m_process->setProgram(programPath());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->setChildProcessModifier([handed] {
        // dup2 onto another number clears close-on-exec on the copy only.
        ::dup2(handed, workerDocumentHandle);
        // A program that ends without closing us (a crash) takes its worker with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    m_process->start(QIODevice::ReadWrite);
    ::close(handed);
}

PdfWorkerProcess::~PdfWorkerProcess()
{
    m_process->disconnect(this);
    m_limit->stop();
    if (m_process->state() == QProcess::NotRunning)
        return;
    // A process that claimed gigabytes takes a while to be torn down: it is reaped on the event
    // loop, never waited for here.
    m_process->setParent(QCoreApplication::instance());
    connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    m_process->kill();
}

QString PdfWorkerProcess::programPath()
{
    if (programForTests())
        return *programForTests();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/stellwick_pdf_worker");
}

void PdfWorkerProcess::setProgramPathForTests(std::optional<QString> path)
{
    programForTests() = std::move(path);
}

bool PdfWorkerProcess::isRunning() const
{
    return m_process->state() != QProcess::NotRunning;
}

void PdfWorkerProcess::open(const std::optional<QString> &password)
{
    if (m_gone)
        return;
    m_opening = true;
    m_opened = false;
    m_pageCount = 0;
    m_limit->start(timeLimitMs);
    FrameWriter request(Kind::open);
    request.put(quint8(password ? 1 : 0)).putBytes(password.value_or(QString()).toUtf8());
    send(request.frame());
}

quint32 PdfWorkerProcess::render(int pageIndex, QSize size)
{
    const quint32 tag = ++m_lastTag;
    FrameWriter request(Kind::render);
    request.put(tag).put(qint32(pageIndex)).put(qint32(size.width())).put(qint32(size.height()));
    send(request.frame());
    return tag;
}

quint32 PdfWorkerProcess::search(const QString &text)
{
    const quint32 tag = ++m_lastTag;
    FrameWriter request(Kind::search);
    request.put(tag).putBytes(text.toUtf8());
    send(request.frame());
    return tag;
}

void PdfWorkerProcess::readRects(quint32 searchTag, int pageIndex, const QList<std::pair<int, int>> &ranges)
{
    FrameWriter request(Kind::rects);
    request.put(searchTag).put(qint32(pageIndex)).put(quint32(ranges.size()));
    for (const auto &[index, length] : ranges)
        request.put(qint32(index)).put(qint32(length));
    send(request.frame());
}

void PdfWorkerProcess::send(const QByteArray &frame)
{
    if (!m_gone && m_process->state() != QProcess::NotRunning)
        m_process->write(frame);
}

void PdfWorkerProcess::readAnswers()
{
    m_readPosted = false;
    m_input->append(m_process->readAllStandardOutput());
    QPointer<PdfWorkerProcess> self(this);
    QElapsedTimer turn;
    turn.start();
    while (!m_gone) {
        // Tens of thousands of page sizes arrive at once: the loop turns between parts of them.
        if (turn.elapsed() >= readTurnMs) {
            m_readPosted = true;
            QTimer::singleShot(0, this, &PdfWorkerProcess::readAnswers);
            return;
        }
        const std::optional<QByteArray> frame = m_input->next();
        if (!frame)
            break;
        if (!readFrame(*frame)) {
            debugLog(QStringLiteral("[PdfViewer] the document's process sent a malformed answer"));
            stop();
            return;
        }
        // A listener may have let us go.
        if (!self)
            return;
    }
    if (m_input->failed() && !m_gone) {
        debugLog(QStringLiteral("[PdfViewer] the document's process sent a malformed answer"));
        stop();
    }
}

bool PdfWorkerProcess::readFrame(const QByteArray &frame)
{
    FrameReader reader(frame);
    switch (Kind(reader.get<quint8>())) {
    case Kind::opened: {
        const quint8 answer = reader.get<quint8>();
        const quint32 count = reader.get<quint32>();
        if (!reader.ok() || !reader.atEnd() || answer > quint8(OpenAnswer::failed) || !m_opening)
            return false;
        if (OpenAnswer(answer) != OpenAnswer::ready || count == 0) {
            finishOpening(OpenAnswer(answer) == OpenAnswer::password ? OpenAnswer::password : OpenAnswer::failed);
            return true;
        }
        // Opened within the limit; the sizes follow, each frame within the limit of the one before.
        m_pageCount = count;
        m_sizes.clear();
        m_limit->start(timeLimitMs);
        return true;
    }
    case Kind::sizes: {
        const int first = reader.get<qint32>();
        const quint32 count = reader.count(2 * sizeof(double));
        if (!m_opening || first != m_sizes.size() || m_sizes.size() + qint64(count) > m_pageCount)
            return false;
        for (quint32 page = 0; page < count; ++page) {
            const double width = reader.get<double>();
            const QSizeF size(width, reader.get<double>());
            // A page without a usable size is shown as a letter page.
            m_sizes.append(size.isValid() && !size.isEmpty() ? size : QSizeF(612, 792));
        }
        if (!reader.ok() || !reader.atEnd())
            return false;
        m_limit->start(timeLimitMs);
        if (m_sizes.size() == m_pageCount)
            finishOpening(OpenAnswer::ready, std::exchange(m_sizes, {}));
        return true;
    }
    case Kind::rendered: {
        const quint32 tag = reader.get<quint32>();
        const int page = reader.get<qint32>();
        const int width = reader.get<qint32>();
        const int height = reader.get<qint32>();
        const QByteArrayView rows = reader.bytes();
        if (!reader.ok() || !reader.atEnd() || width < 0 || height < 0 || width > maxImageSide || height > maxImageSide
            || rows.size() != qsizetype(width) * height * 4)
            return false;
        Q_EMIT rendered(tag, page, width && height ? imageFrom(width, height, rows) : QImage());
        return true;
    }
    case Kind::found: {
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
            return false;
        Q_EMIT found(tag, nextPage, matches);
        return true;
    }
    case Kind::rectsRead: {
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
            return false;
        Q_EMIT rectsRead(tag, page, rects);
        return true;
    }
    default:
        return false;
    }
}

void PdfWorkerProcess::finishOpening(OpenAnswer answer, const QList<QSizeF> &sizes)
{
    if (!m_opening)
        return;
    m_opening = false;
    m_limit->stop();
    m_opened = answer == OpenAnswer::ready;
    if (answer == OpenAnswer::failed)
        stop();
    QMetaObject::invokeMethod(
        this, [this, answer, sizes] { Q_EMIT opened(answer, sizes); }, Qt::QueuedConnection);
}

void PdfWorkerProcess::stop()
{
    if (m_opening) {
        finishOpening(OpenAnswer::failed);
        return;
    }
    m_gone = true;
    if (m_process->state() != QProcess::NotRunning)
        m_process->kill();
}
