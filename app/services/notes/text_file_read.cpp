#include "services/notes/text_file_read.h"

#include "services/notes/notes_file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the handle however the read ends.
class TextReadHandle final
{
public:
    explicit TextReadHandle(int fd)
        : fd(fd)
    { }
    ~TextReadHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
    TextReadHandle(const TextReadHandle &) = delete;
    TextReadHandle &operator=(const TextReadHandle &) = delete;

    const int fd;
};

qint64 handleSize(const TextReadHandle &handle, const QString &path)
{
    struct stat info = {};
    if (::fstat(handle.fd, &info) != 0)
        throw NotesFileError("stat", path, errno);
    if (!S_ISREG(info.st_mode))
        throw NotesFileError("open", path, EINVAL);
    return info.st_size;
}

} // namespace

TextFileRead TextFileRead::read(const QString &path, qint64 maxBytes)
{
    // Non-blocking, so a pipe put in the file's place cannot hold the worker at the open.
    const TextReadHandle handle(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (handle.fd < 0)
        throw NotesFileError("open", path, errno);
    TextFileRead result;
    result.sizeOnDisk = handleSize(handle, path);
    if (result.sizeOnDisk > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    const qint64 limit = maxBytes + 1;
    QByteArray bytes(qsizetype(qMin(limit, result.sizeOnDisk + 1)), Qt::Uninitialized);
    qint64 done = 0;
    while (done < limit) {
        if (done == bytes.size())
            bytes.resize(qsizetype(qMin(limit, qMax<qint64>(done * 2, 4096))));
        const ssize_t n = ::read(handle.fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw NotesFileError("read", path, errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxBytes) {
        result.sizeOnDisk = qMax(handleSize(handle, path), done);
        result.tooLarge = true;
        return result;
    }
    bytes.truncate(qsizetype(done));
    result.bytes = std::move(bytes);
    result.sizeOnDisk = done;
    return result;
}
