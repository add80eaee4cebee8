#include "screens/file_viewer/pdf_open_probe.h"

#include "clock_timer.h"
#include "debug_log.h"

#include <fcntl.h>
#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <unistd.h>

namespace {
// Where the probe finds the document; a number the process start leaves alone.
constexpr int probedDocumentHandle = 3;
// Above the standard streams, which the process start rewires before the handle is moved to 3.
constexpr int probeHandleFloor = 10;
} // namespace

PdfOpenProbe::PdfOpenProbe(int fd, const std::optional<QString> &password, QObject *parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_limit(new ClockTimer(this))
{
    m_limit->setSingleShot(true);
    connect(m_limit, &ClockTimer::timeout, this, [this] {
        debugLog(QStringLiteral("[PdfViewer] the document did not open in time"));
        finish(Answer::failed);
    });
    connect(m_process, &QProcess::finished, this, [this] {
        const QByteArray said = m_process->readAllStandardOutput().trimmed();
        finish(said == "ready" ? Answer::ready : said == "password" ? Answer::password : Answer::failed);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            debugLog(QStringLiteral("[PdfViewer] no probe: ") + m_process->errorString());
            finish(Answer::failed);
        }
    });
    const int handed = ::fcntl(fd, F_DUPFD_CLOEXEC, probeHandleFloor);
    if (handed < 0) {
        QTimer::singleShot(0, this, [this] { finish(Answer::failed); });
        return;
    }
    m_process->setProgram(programPath());
    if (password)
        m_process->setArguments({QStringLiteral("--password")});
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // dup2 onto another number clears close-on-exec on the copy only.
    m_process->setChildProcessModifier([handed] { ::dup2(handed, probedDocumentHandle); });
    m_process->start(QIODevice::ReadWrite);
    ::close(handed);
    if (password)
        m_process->write(password->toUtf8());
    m_process->closeWriteChannel();
    m_limit->start(timeLimitMs);
}

PdfOpenProbe::~PdfOpenProbe()
{
    m_limit->stop();
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

QString PdfOpenProbe::programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/stellwick_pdf_probe");
}

void PdfOpenProbe::finish(Answer answer)
{
    if (m_finished)
        return;
    m_finished = true;
    m_limit->stop();
    if (m_process->state() != QProcess::NotRunning)
        m_process->kill();
    // Never from inside the constructor or the process's own signal: the listener may delete us.
    QTimer::singleShot(0, this, [this, answer] { Q_EMIT answered(answer); });
}
