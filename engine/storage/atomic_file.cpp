/*
 * Replaces a file in one step: the bytes go to a temporary file, are synced, and then take the
 * target's name by rename. Until that rename succeeds the target keeps its old content. An empty
 * result means success; otherwise the text names the failed step.
 */
#include "storage/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QFileInfo>
#include <unistd.h>

namespace {

QString errorText(const char *step)
{
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A write may be partial: if 20 of 32 bytes go out, the next round starts at byte 20 with
        // 12 left.
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    // Placed beside the target, so that the rename stays within one folder.
    const QByteArray temp = target + ".tmp-" + QByteArray::number(::getpid());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errorText("open");
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // The text is built before close and unlink, which may overwrite errno.
        const QString error = errorText("write");
        ::close(fd);
        ::unlink(temp.constData());
        return error;
    }
    if (::close(fd) != 0) {
        const QString error = errorText("close");
        ::unlink(temp.constData());
        return error;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const QString error = errorText("rename");
        ::unlink(temp.constData());
        return error;
    }
    // The rename itself is durable only once the folder is synced.
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, as the new content is already in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}
