#include "screens/file_viewer/pdf_worker_process.h"

#include "clock.h"
#include "clock_timer.h"
#include "debug_log.h"
#include "pdf_worker/pdf_worker_protocol.h"
#include "screens/file_viewer/pdf_answer_reader.h"
#include "screens/file_viewer/pdf_asked_answers.h"

#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <QCoreApplication>
#include <QProcess>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace PdfWorkerProtocol;

namespace {
// Where the worker finds the document; a number the process start leaves alone.
constexpr int workerDocumentHandle = 3;
// Above the standard streams and 3, which the process start rewires before these are moved there.
constexpr int workerHandleFloor = 10;
// Room in the answers' pipe for a good part of a page, so the process writes it in few turns.
constexpr int answerPipeBytes = 1 << 20;

std::optional<QString> &programForTests()
{
    static std::optional<QString> path;
    return path;
}

// A pipe whose ends lie above the standard streams and 3, closed on exec: the read end without
// blocking, for the reader's thread.
bool answerPipe(int &readEnd, int &writeEnd)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    readEnd = ::fcntl(ends[0], F_DUPFD_CLOEXEC, workerHandleFloor);
    writeEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, workerHandleFloor);
    ::close(ends[0]);
    ::close(ends[1]);
    if (readEnd < 0 || writeEnd < 0) {
        if (readEnd >= 0)
            ::close(readEnd);
        if (writeEnd >= 0)
            ::close(writeEnd);
        return false;
    }
    ::fcntl(readEnd, F_SETFL, ::fcntl(readEnd, F_GETFL) | O_NONBLOCK);
    ::fcntl(writeEnd, F_SETPIPE_SZ, answerPipeBytes);
    return true;
}

// Every descriptor past the document's closes when the worker's program starts: the program may
// hold some it inherited without close-on-exec (a pipe of the shell that started it). They close
// only then, so the process start can still report a program that failed to start.
void closeOnExecPastDocument()
{
    if (::close_range(workerDocumentHandle + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    rlimit open{};
    ::getrlimit(RLIMIT_NOFILE, &open);
    for (rlim_t fd = workerDocumentHandle + 1; fd < open.rlim_cur; ++fd)
        ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
}
} // namespace

PdfWorkerProcess::PdfWorkerProcess(int fd, QObject *parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_answerWatch(new ClockTimer(this))
    , m_asked(std::make_unique<PdfAskedAnswers>())
{
    m_answerWatch->setInterval(answerCheckMs);
    connect(m_answerWatch, &ClockTimer::timeout, this, &PdfWorkerProcess::checkAnswering);
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        m_atMemoryLimit = status == QProcess::NormalExit && exitCode == memoryLimitExitCode;
        m_exited = true;
        if (m_answers)
            m_answers->writerExited();
        if (m_outputDone)
            processEnded();
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || m_gone)
            return;
        debugLog(QStringLiteral("[PdfViewer] no PDF worker: ") + m_process->errorString());
        m_gone = true;
        m_opening = false;
        // Never from inside the process's own signal or the constructor: the listener may delete us.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT opened(OpenAnswer::missingProgram, {}); }, Qt::QueuedConnection);
    });
    const int handed = ::fcntl(fd, F_DUPFD_CLOEXEC, workerHandleFloor);
    int answersRead = -1;
    int answersWritten = -1;
    if (handed < 0 || !answerPipe(answersRead, answersWritten)) {
        debugLog(QStringLiteral("[PdfViewer] the document's handle could not be passed on"));
        if (handed >= 0)
            ::close(handed);
        m_gone = true;
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT opened(OpenAnswer::failed, {}); }, Qt::QueuedConnection);
        return;
    }
    m_process->setProgram(programPath());
    // The answers go to the pipe read by the reader's thread, never through QProcess's buffers.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    const pid_t program = ::getpid();
    m_process->setChildProcessModifier([handed, answersWritten, program] {
        // dup2 onto another number clears close-on-exec on the copy only.
        ::dup2(answersWritten, STDOUT_FILENO);
        ::dup2(handed, workerDocumentHandle);
        closeOnExecPastDocument();
        // A group of its own, ended as one: no process it starts outlives it.
        ::setpgid(0, 0);
        // A program that ends without closing us (a crash, a kill) takes its worker with it: the
        // signal comes when the thread that started it ends, the UI thread, which lives as long as
        // the program. The worker's filter keeps it from being cleared.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program may have died before that: then nothing would end this one.
        if (::getppid() != program)
            ::_exit(1);
    });
    m_process->start(QIODevice::ReadWrite);
    m_pid = m_process->processId();
    // Taken before the event loop can reap it, so it names this process and no later one.
    if (m_pid > 0)
        m_pidfd = int(::syscall(SYS_pidfd_open, pid_t(m_pid), 0));
    ::close(handed);
    // Only the process holds the write end now: the output closes when it ends.
    ::close(answersWritten);
    readAnswers(answersRead);
}

PdfWorkerProcess::~PdfWorkerProcess()
{
    m_answers.reset();
    m_process->disconnect(this);
    m_answerWatch->stop();
    if (m_process->state() == QProcess::NotRunning)
        return;
    // A process that claimed gigabytes takes a while to be torn down: it is reaped on the event
    // loop, never waited for here.
    m_process->setParent(QCoreApplication::instance());
    connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    endGroup();
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

bool PdfWorkerProcess::unreaped() const
{
    if (m_pidfd < 0)
        return m_pid > 0 && m_process->state() != QProcess::NotRunning;
    // Running, or ended and not yet waited for; reaping comes on this thread only.
    siginfo_t info{};
    return ::waitid(P_PIDFD, id_t(m_pidfd), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

void PdfWorkerProcess::endGroup()
{
    // Until the process has been reaped, its number is its own, and so is its group's, which no
    // other process can take while the number is held: the process itself, whatever group it went
    // to, and the group made for it, never the program's own whatever became of that number. Once
    // reaped, both numbers may be another's. The worker can start no process that would be left
    // in the group.
    if (!unreaped())
        return;
    ::kill(pid_t(m_pid), SIGKILL);
    if (pid_t(m_pid) != ::getpgrp())
        ::kill(pid_t(-m_pid), SIGKILL);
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

PdfAnswerReader::Progress PdfWorkerProcess::progress() const
{
    return m_answers ? m_answers->progress() : PdfAnswerReader::Progress{};
}

void PdfWorkerProcess::open(const std::optional<QString> &password)
{
    if (m_gone)
        return;
    m_opening = true;
    m_sizing = false;
    m_opened = false;
    m_pageCount = 0;
    m_sizes = {};
    FrameWriter request(Kind::open);
    request.put(quint8(password ? 1 : 0)).putBytes(password.value_or(QString()).toUtf8());
    send(request.frame());
    // Judged afresh: a password may have taken the person minutes.
    startWatch();
}

quint32 PdfWorkerProcess::render(int pageIndex, QSize pageSize, QRect part)
{
    const quint32 tag = ++m_lastTag;
    m_asked->askRender(tag, pageIndex, part.size());
    FrameWriter request(Kind::render);
    request.put(tag).put(qint32(pageIndex)).put(qint32(pageSize.width())).put(qint32(pageSize.height()));
    request.put(qint32(part.x())).put(qint32(part.y())).put(qint32(part.width())).put(qint32(part.height()));
    send(request.frame());
    awaitAnswer();
    return tag;
}

quint32 PdfWorkerProcess::search(const QString &text)
{
    const quint32 tag = ++m_lastTag;
    if (text.isEmpty())
        m_asked->endSearch();
    else
        m_asked->askSearch(tag);
    FrameWriter request(Kind::search);
    request.put(tag).putBytes(text.toUtf8());
    send(request.frame());
    awaitAnswer();
    return tag;
}

void PdfWorkerProcess::readRects(
    quint32 searchTag, int pageIndex, const QString &text, const QList<std::pair<int, int>> &ranges, int wanted)
{
    m_asked->askRects(searchTag, pageIndex, int(ranges.size()), wanted);
    FrameWriter request(Kind::rects);
    request.put(searchTag).put(qint32(pageIndex)).putBytes(text.toUtf8()).put(qint32(wanted));
    request.put(quint32(ranges.size()));
    for (const auto &[index, length] : ranges)
        request.put(qint32(index)).put(qint32(length));
    send(request.frame());
    awaitAnswer();
}

void PdfWorkerProcess::send(const QByteArray &frame)
{
    if (!m_gone && m_process->state() != QProcess::NotRunning)
        m_process->write(frame);
}

void PdfWorkerProcess::awaitAnswer()
{
    if (!m_answerWatch->isActive())
        startWatch();
}

bool PdfWorkerProcess::answerOwed() const
{
    return m_opening || m_sizing || m_asked->owed();
}

void PdfWorkerProcess::startWatch()
{
    if (m_gone || !m_answers)
        return;
    m_seen = m_answers->progress();
    m_bytesSeenAt = m_frameSeenAt = m_answerSeenAt = Clock::monotonicMs();
    m_answerWatch->start();
}

void PdfWorkerProcess::checkAnswering()
{
    if (m_gone || !answerOwed()) {
        m_answerWatch->stop();
        return;
    }
    // The time that passed, not the looks counted: a late look, or several at once, measures the
    // same.
    const qint64 at = Clock::monotonicMs();
    const PdfAnswerReader::Progress now = m_answers->progress();
    const PdfAnswerReader::Progress was = std::exchange(m_seen, now);
    // The reader waited for the event loop meanwhile: the process was not read, nor held to time.
    if (now.held || now.holds != was.holds) {
        m_bytesSeenAt = m_frameSeenAt = m_answerSeenAt = at;
        return;
    }
    if (now.bytes != was.bytes)
        m_bytesSeenAt = at;
    if (!now.inFrame || !was.inFrame || now.framesBegun != was.framesBegun)
        m_frameSeenAt = at;
    if (now.answers != was.answers)
        m_answerSeenAt = at;
    QString why;
    if (at - m_frameSeenAt >= frameTimeLimitMs)
        why = QStringLiteral("held an answer back");
    else if (at - m_bytesSeenAt >= silenceLimitMs)
        why = QStringLiteral("stopped answering");
    else if (at - m_answerSeenAt >= answerTimeLimitMs)
        why = QStringLiteral("worked too long on one answer");
    else
        return;
    debugLog(QStringLiteral("[PdfViewer] the document's process ") + why);
    m_answerWatch->stop();
    stop();
}

void PdfWorkerProcess::readAnswers(int fd)
{
    using Reader = PdfAnswerReader;
    m_answers = std::make_unique<Reader>(fd, *m_asked, this, [this](Reader::Answer &&answer) {
        if (m_gone && !std::holds_alternative<Reader::Closed>(answer))
            return;
        bool ok = true;
        if (auto *opened = std::get_if<Reader::Opened>(&answer)) {
            ok = takeOpened(opened->answer, opened->pageCount);
        } else if (auto *sizes = std::get_if<Reader::Sizes>(&answer)) {
            ok = takeSizes(sizes->first, sizes->pointSizes);
        } else if (auto *rendered = std::get_if<Reader::Rendered>(&answer)) {
            Q_EMIT this->rendered(rendered->tag, rendered->pageIndex, rendered->image);
        } else if (auto *found = std::get_if<Reader::Found>(&answer)) {
            Q_EMIT this->found(found->tag, found->nextPage, found->matches, found->cutPages);
        } else if (auto *rects = std::get_if<Reader::RectsRead>(&answer)) {
            Q_EMIT rectsRead(rects->tag, rects->pageIndex, rects->first, rects->rects, rects->marks);
        } else {
            // Closed, or malformed: nothing more is read.
            ok = std::holds_alternative<Reader::Closed>(answer);
            m_outputDone = true;
            if (ok && m_exited)
                processEnded();
        }
        if (!ok) {
            debugLog(QStringLiteral("[PdfViewer] the document's process sent a malformed answer"));
            m_outputDone = true;
            stop();
        }
    });
}

bool PdfWorkerProcess::takeOpened(quint8 answer, quint32 count)
{
    if (!m_opening || count > maxPages)
        return false;
    if (OpenAnswer(answer) != OpenAnswer::ready || count == 0) {
        finishOpening(OpenAnswer(answer) == OpenAnswer::password ? OpenAnswer::password : OpenAnswer::failed);
        return true;
    }
    // The sizes follow, watched as the opening was.
    m_pageCount = count;
    m_asked->setPageCount(int(count));
    m_sizes = {};
    return true;
}

bool PdfWorkerProcess::takeSizes(int first, const QList<QSizeF> &sizes)
{
    if ((!m_opening && !m_sizing) || sizes.isEmpty() || first != m_sizes.count()
        || m_sizes.count() + sizes.size() > m_pageCount)
        return false;
    m_sizes.append(sizes);
    const bool complete = m_sizes.count() == m_pageCount;
    if (m_opening) {
        finishOpening(OpenAnswer::ready, m_sizes);
        m_sizing = !complete;
    } else if (complete) {
        m_sizing = false;
        QMetaObject::invokeMethod(
            this, [this, all = std::exchange(m_sizes, {})] { Q_EMIT pageSizesRead(all); }, Qt::QueuedConnection);
    }
    return true;
}

void PdfWorkerProcess::processEnded()
{
    if (m_opening) {
        finishOpening(OpenAnswer::failed);
    } else if (m_opened) {
        m_gone = true;
        debugLog(m_atMemoryLimit ? QStringLiteral("[PdfViewer] the document's process reached its memory limit")
                                 : QStringLiteral("[PdfViewer] the document's process ended"));
        Q_EMIT ended();
    }
}

void PdfWorkerProcess::finishOpening(OpenAnswer answer, const PdfPageSizes &sizes)
{
    if (!m_opening)
        return;
    m_opening = false;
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
        endGroup();
}
