/*
 * Wraps a descriptor from VaultPath in a read-only QIODevice. open works out the account folder
 * from the path and lets VaultPath walk down from it; the object then owns the descriptor until
 * its destructor closes it. Reads arrive in readData, which checks the cancel flag before it reads
 * at pos().
 */
#include "services/notes/stored_file.h"

#include "services/notes/notes_file_error.h"
#include "services/notes/vault_path.h"

#include <cerrno>
#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<StoredFile> StoredFile::open(const QString &path, const std::atomic<bool> *cancelled)
{
    // A stored file lies at <account>/files/<id>/<name>: nothing below the account folder may be a
    // link, the file's own folder included.
    const QString clean = QDir::cleanPath(path);
    // Steps back over three slashes: /a/files/7/x.pdf gives /a. A path with nothing before the
    // third slash from the end is refused.
    qsizetype at = clean.size();
    for (int step = 0; step < 3 && at > 0; ++step)
        at = clean.lastIndexOf(u'/', at - 1);
    if (at <= 0)
        throw NotesFileError("open", path, EINVAL);
    return std::unique_ptr<StoredFile>(new StoredFile(VaultPath::openForReading(clean.left(at), clean), cancelled));
}

std::optional<QString> StoredFile::handOver(const std::optional<QString> &path)
{
    if (!path)
        return std::nullopt;
    // The opened file is dropped at once; only whether it opens counts.
    try {
        open(*path);
    } catch (const NotesFileError &) {
        return std::nullopt;
    }
    return path;
}

StoredFile::StoredFile(int fd, const std::atomic<bool> *cancelled)
    : m_fd(fd)
    , m_cancelled(cancelled)
{
    // Unbuffered, so that no read is served from bytes kept by QIODevice, past the cancel check in
    // readData.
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
