/*
 * Loads a whole file into memory and answers with one of four outcomes: absent, refused with a
 * reason, failed with an error text, or the bytes. On Linux the file is opened first and then
 * judged through its descriptor, and reading starts after the ownership and permission tests pass.
 * Elsewhere those tests do not exist and Qt's own file class does the work.
 */
#include "services/legacy_store_file.h"

#include <QFile>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(Q_OS_LINUX)

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on each return path of read(). Copying is deleted because two owners would
// close the same number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

LegacyStoreFile::Result LegacyStoreFile::read(const QString &path)
{
    // No link is followed and a FIFO cannot block the open; the checks below look at what was opened.
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return Missing{};
        // With O_NOFOLLOW, a link as the last part of the path makes open fail with ELOOP.
        if (error == ELOOP)
            return Ignored{QStringLiteral("it is a symbolic link")};
        return Failed{errnoText(error)};
    }
    struct stat info = {};
    if (::fstat(fd.get(), &info) != 0)
        return Failed{errnoText(errno)};
    if (!S_ISREG(info.st_mode))
        return Ignored{QStringLiteral("it is not a regular file")};
    if (info.st_uid != ::geteuid())
        return Ignored{QStringLiteral("it belongs to another user")};
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return Ignored{QStringLiteral("it is writable by group or others")};

    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0)
            return bytes;
        if (count < 0) {
            // A signal interrupted the read before it delivered data, so the same read is tried
            // again.
            if (errno == EINTR)
                continue;
            return Failed{errnoText(errno)};
        }
        bytes.append(buffer, count);
    }
}

#else

LegacyStoreFile::Result LegacyStoreFile::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Missing{};
    if (!file.open(QIODevice::ReadOnly))
        return Failed{file.errorString()};
    return file.readAll();
}

#endif
