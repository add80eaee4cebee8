#include "services/notes/stored_file.h"

#include "services/notes/notes_file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<StoredFile> StoredFile::open(const QString &path, const std::atomic<bool> *cancelled)
{
    // Non-blocking, so a pipe in the file's place cannot hold the caller at the open itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        throw NotesFileError("open", path, errno);
    struct stat info = {};
    const int statError = ::fstat(fd, &info) == 0 ? 0 : errno;
    if (statError != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw NotesFileError(statError != 0 ? "stat" : "open", path, statError != 0 ? statError : EINVAL);
    }
    return std::unique_ptr<StoredFile>(new StoredFile(fd, cancelled));
}

StoredFile::StoredFile(int fd, const std::atomic<bool> *cancelled)
    : m_fd(fd)
    , m_cancelled(cancelled)
{
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

StoredFile::~StoredFile()
{
    ::close(m_fd);
}

qint64 StoredFile::size() const
{
    struct stat info = {};
    return ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
}

qint64 StoredFile::readData(char *data, qint64 maxSize)
{
    if (wasCancelled())
        return -1;
    for (;;) {
        const ssize_t n = ::pread(m_fd, data, size_t(maxSize), off_t(pos()));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -1;
    }
}

qint64 StoredFile::writeData(const char *, qint64)
{
    return -1;
}
