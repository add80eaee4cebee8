/*
 * Writes each line to stderr and, when they are set, to a file and a sink, all under the mutex
 * that also guards those settings.
 */
#include "debug_log.h"

#include <cstdio>
#include <QFile>
#include <QMutex>

namespace {

struct LogState
{
    QMutex mutex;
    QString filePath;
    qint64 maxBytes = 0;
    std::function<void(const QString &)> sink;
};

LogState &state()
{
    // Built on first use, so logging also works while other static objects are being constructed.
    static LogState s;
    return s;
}

void appendToFile(LogState &s, const QByteArray &bytes)
{
    QFile file(s.filePath);
    // Measured before writing: with a limit of 100, a 90-byte file is moved aside before a 20-byte
    // line is added.
    if (file.exists() && file.size() + bytes.size() > s.maxBytes) {
        // One older generation is enough to read back what happened.
        const QString old = s.filePath + QStringLiteral(".1");
        // QFile::rename does not replace an existing file, so the older generation goes first.
        QFile::remove(old);
        QFile::rename(s.filePath, old);
    }
    if (file.open(QIODevice::Append | QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

void debugLog(const QString &line)
{
    LogState &s = state();
    const QByteArray bytes = line.toUtf8() + '\n';
    QMutexLocker lock(&s.mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    if (!s.filePath.isEmpty())
        appendToFile(s, bytes);
    // The mutex is still held and is not recursive, so a sink must not log.
    if (s.sink)
        s.sink(line);
}

void DebugLog::enableFile(const QString &path, qint64 maxBytes)
{
    QMutexLocker lock(&state().mutex);
    state().filePath = path;
    state().maxBytes = maxBytes;
}

void DebugLog::disableFile()
{
    QMutexLocker lock(&state().mutex);
    state().filePath.clear();
}

void DebugLog::setSink(std::function<void(const QString &)> sink)
{
    QMutexLocker lock(&state().mutex);
    state().sink = std::move(sink);
}
