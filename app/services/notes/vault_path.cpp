/*
 * Reaches files and folders below a base one name at a time, so that a link on the way is refused.
 * openForReading splits the path with stepsBelow, opens the folders with openFolders, then opens
 * and checks the file. checkFolders uses the same split but looks with lstat and opens nothing.
 * The base itself is opened as an ordinary path.
 */
#include "services/notes/vault_path.h"

#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_names.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names below the base, one per step; none for a path outside it.
QStringList stepsBelow(const QString &base, const QString &path)
{
    if (!isInside(base, path))
        throw NotesFileError("open", path, EACCES);
    const QString cleanBase = QDir::cleanPath(base);
    // Both paths are cleaned so that the lengths line up: base /a/ and path /a/files//7/x give
    // files, 7 and x.
    return QDir::cleanPath(path).mid(cleanBase.size() + 1).split(u'/');
}

// Opens one folder after another, each inside the one before and never through a link; the
// descriptor of the last one, or -1 with errno set.
int openFolders(const QString &base, const QStringList &steps, qsizetype count)
{
    int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; i < count && fd >= 0; ++i) {
        // O_NOFOLLOW covers only the last name of a path, hence one name per call. Each name is
        // looked up in the open folder, so renaming a folder already passed does not redirect the
        // walk.
        const int next
            = ::openat(fd, QFile::encodeName(steps[i]).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close may overwrite the errno that the caller reads after a failed openat.
        const int code = errno;
        ::close(fd);
        fd = next;
        errno = code;
    }
    return fd;
}

} // namespace

int VaultPath::openForReading(const QString &base, const QString &path)
{
    const QStringList steps = stepsBelow(base, path);
    const int dir = openFolders(base, steps, steps.size() - 1);
    if (dir < 0)
        throw NotesFileError("open", path, errno);
    // O_NOCTTY keeps a terminal found here from becoming the process's controlling terminal.
    const int fd = ::openat(
        dir, QFile::encodeName(steps.last()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int openError = errno;
    ::close(dir);
    if (fd < 0)
        throw NotesFileError("open", path, openError);
    // The type is read from the descriptor, not the path, so the file checked is the one handed
    // out.
    struct stat info = {};
    int code = ::fstat(fd, &info) == 0 ? 0 : errno;
    if (code == 0 && !S_ISREG(info.st_mode))
        code = EINVAL;
    // Reads then wait for the disk as any read does.
    if (code == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        code = errno;
    if (code != 0) {
        ::close(fd);
        throw NotesFileError("open", path, code);
    }
    return fd;
}

int VaultPath::openForReading(const QString &path)
{
    // The base is the file's own folder, so the file name is the only step, and links higher up
    // are followed.
    const QFileInfo file(path);
    return openForReading(file.absolutePath(), file.absoluteFilePath());
}

void VaultPath::checkFolders(const QString &base, const QString &dir)
{
    QString at = QDir::cleanPath(base);
    if (QDir::cleanPath(dir) == at)
        return;
    const QStringList steps = stepsBelow(base, dir);
    for (const QString &step : steps) {
        at += u'/' + step;
        struct stat info = {};
        // lstat describes a link itself, where stat would describe its target.
        if (::lstat(QFile::encodeName(at).constData(), &info) != 0) {
            // Nothing lies below a missing folder, so the remaining steps need no look.
            if (errno == ENOENT)
                return;
            throw NotesFileError("stat", at, errno);
        }
        if (!S_ISDIR(info.st_mode))
            throw NotesFileError("open", at, S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR);
    }
}
