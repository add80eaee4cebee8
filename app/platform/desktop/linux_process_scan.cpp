/*
 * Walks the process folder and signals the processes that a predicate picks. endMatching turns
 * each numeric entry into a name record, asks the predicate, and only then checks the owner and
 * the ancestors before it calls the terminate function. Processes can vanish during the walk, so
 * an entry that cannot be read is skipped rather than treated as an error.
 */
#include "platform/desktop/linux_process_scan.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Small files of the process folder; their size reads as 0, so read until the end.
std::optional<std::string> readSmallFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before data arrives; that is not the end of the file, so
        // the read is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            // Zero marks the end of the file and gives the text, even an empty one; an error
            // discards what was read so far.
            return n == 0 ? std::optional<std::string>(std::move(text)) : std::nullopt;
        }
        text.append(buffer, size_t(n));
    }
}

std::optional<qint64> pidOf(const char *name)
{
    if (*name == '\0')
        return std::nullopt;
    qint64 pid = 0;
    for (const char *c = name; *c; ++c) {
        // Entries such as "self" or ".." are not processes. The bound is tested before each
        // multiplication, so the value stays below about 1.1e13 and cannot overflow.
        if (*c < '0' || *c > '9' || pid > (qint64(1) << 40))
            return std::nullopt;
        pid = pid * 10 + (*c - '0');
    }
    return pid;
}

// The first number after a "Key:" line start in a status file.
std::optional<qint64> statusField(const std::string &text, const char *key)
{
    // The newline put before both the key and the text lets the first line match too, and ties the
    // key to a line start: "Pid:" is not found inside "PPid:".
    const std::string prefix = std::string("\n") + key;
    const size_t at = ("\n" + text).find(prefix);
    if (at == std::string::npos)
        return std::nullopt;
    // The match position counts the added newline, hence the minus one. With "Uid:\t1000" as the
    // first line, the match is at 0, the prefix has 5 characters, and the position becomes 4, the
    // tab.
    size_t pos = at + prefix.size() - 1;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    qint64 value = 0;
    bool any = false;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        any = true;
    }
    return any ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

bool LinuxProcessScan::terminateProcess(qint64 pid)
{
    // kill() takes zero and negative numbers as process groups, or as every reachable process for
    // -1, so only a positive pid may get through.
    return pid > 0 && ::kill(pid_t(pid), SIGTERM) == 0;
}

LinuxProcessScan::LinuxProcessScan()
    : LinuxProcessScan(QStringLiteral("/proc"), ::getpid(), ::getuid(), terminateProcess)
{ }

LinuxProcessScan::LinuxProcessScan(QString procRoot, qint64 ownPid, uint ownUid, Terminate terminate)
    : m_procRoot(std::move(procRoot))
    , m_ownPid(ownPid)
    , m_ownUid(ownUid)
    , m_terminate(std::move(terminate))
{ }

QList<ScannedProcess> LinuxProcessScan::endMatching(const std::function<bool(const ScannedProcess &)> &shouldEnd) const
{
    // The smart pointer closes the folder on every way out, including an exception thrown by the
    // predicate.
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(m_procRoot.toStdString().c_str()), ::closedir);
    if (!dir)
        throw std::runtime_error("cannot list " + m_procRoot.toStdString() + ": " + std::strerror(errno));

    QList<ScannedProcess> ended;
    std::optional<QSet<qint64>> protectedPids; // read once, when the first candidate appears
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::optional<qint64> pid = pidOf(entry->d_name);
        if (!pid || *pid == m_ownPid)
            continue;
        const std::optional<ScannedProcess> process = read(*pid);
        if (!process || !shouldEnd(*process))
            continue;
        const std::optional<Status> owner = status(*pid);
        if (!owner || owner->realUid != m_ownUid)
            continue;
        if (!protectedPids)
            protectedPids = ancestors();
        if (protectedPids->contains(*pid))
            continue;
        // Only processes whose signal was sent are reported. SIGTERM is a request, so a reported
        // process may still be running for a while.
        if (m_terminate(*pid))
            ended.append(*process);
    }
    return ended;
}

std::optional<ScannedProcess> LinuxProcessScan::read(qint64 pid) const
{
    const std::string folder = m_procRoot.toStdString() + '/' + std::to_string(pid);
    char target[4096];
    // readlink adds no terminating zero, so the returned length marks the end of the path. It
    // fails for kernel threads, which have no executable, and they are skipped.
    const ssize_t length = ::readlink((folder + "/exe").c_str(), target, sizeof target - 1);
    if (length <= 0)
        return std::nullopt;
    const std::optional<std::string> comm = readSmallFile(folder + "/comm");
    if (!comm)
        return std::nullopt;

    QString path = QString::fromUtf8(target, length);
    // Linux adds this suffix once the executable has been removed or replaced, as an update does
    // under a running program. "/usr/bin/foo (deleted)" still has to give "foo".
    static const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return ScannedProcess{pid, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), QString::fromUtf8(*comm).trimmed()};
}

std::optional<LinuxProcessScan::Status> LinuxProcessScan::status(qint64 pid) const
{
    const std::optional<std::string> text
        = readSmallFile(m_procRoot.toStdString() + '/' + std::to_string(pid) + "/status");
    if (!text)
        return std::nullopt;
    // The line holds the real, effective, saved and file system ids in that order; the first
    // number is the real one.
    const std::optional<qint64> uid = statusField(*text, "Uid:");
    const std::optional<qint64> parent = statusField(*text, "PPid:");
    if (!uid || !parent)
        return std::nullopt;
    return Status{uint(*uid), *parent};
}

QSet<qint64> LinuxProcessScan::ancestors() const
{
    QSet<qint64> chain;
    qint64 pid = m_ownPid;
    // Starts with this program itself and climbs until the parent is 0: own pid 300 with parents
    // 200 and 1 gives {300, 200, 1}. The contains test ends the loop if the parents form a circle,
    // and an unreadable status keeps the pids found so far.
    while (pid > 0 && !chain.contains(pid)) {
        chain.insert(pid);
        const std::optional<Status> parent = status(pid);
        if (!parent)
            break;
        pid = parent->parentPid;
    }
    return chain;
}
