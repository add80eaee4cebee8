/*
 * Reads a file into memory up to a limit, from a descriptor that StoredFile opens and closes. The
 * first size check spares a large file the read; after it the loop goes by what read returns,
 * since the file may change meanwhile.
 */
#include "services/notes/text_file_read.h"

#include "services/notes/notes_file_error.h"
#include "services/notes/stored_file.h"

#include <cerrno>
#include <unistd.h>

TextFileRead TextFileRead::read(const QString &path, qint64 maxBytes)
{
    const std::unique_ptr<StoredFile> file = StoredFile::open(path);
    const int fd = file->handle();
    TextFileRead result;
    result.sizeOnDisk = file->size();
    if (result.sizeOnDisk > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    // The extra byte tells a file of exactly maxBytes from a larger one.
    const qint64 limit = maxBytes + 1;
    // A 10-byte file gets 11 bytes, so the read that finds the end needs no resize.
    QByteArray bytes(qsizetype(qMin(limit, result.sizeOnDisk + 1)), Qt::Uninitialized);
    qint64 done = 0;
    while (done < limit) {
        if (done == bytes.size())
            bytes.resize(qsizetype(qMin(limit, qMax<qint64>(done * 2, 4096))));
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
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
        // The file grew during the read, so its size is asked again and is never given as less
        // than the bytes seen.
        result.sizeOnDisk = qMax(file->size(), done);
        result.tooLarge = true;
        return result;
    }
    bytes.truncate(qsizetype(done));
    result.bytes = std::move(bytes);
    result.sizeOnDisk = done;
    return result;
}
