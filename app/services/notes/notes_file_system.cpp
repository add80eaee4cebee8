/*
 * Wraps POSIX calls so that a failure carries its errno, on which the full-storage test depends.
 * Written files are synced and closed before success is reported, and file contents are read
 * through descriptors that VaultPath opens. Listing hands work from one listing thread to others:
 * filled parts are published through one counter and claimed through a second, and only then get
 * their decoded names and status. A process-wide fault function, guarded by a mutex, is asked
 * before certain operations and can make them fail.
 */
#include "services/notes/notes_file_system.h"

#include "services/notes/notes_file_error.h"
#include "services/notes/notes_storage_full_exception.h"
#include "services/notes/vault_path.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <QFile>
#include <QScopeGuard>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex faultMutex;
NotesFileSystem::Fault &faultSlot()
{
    static NotesFileSystem::Fault fault;
    return fault;
}

int injectedFault(NotesFileSystem::Operation operation, const QString &path)
{
    NotesFileSystem::Fault fault;
    {
        // The function is copied under the lock and called after it, so a fault may take its time
        // or call setFaultForTests without a deadlock.
        std::lock_guard lock(faultMutex);
        fault = faultSlot();
    }
    return fault ? fault(operation, path) : 0;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

NotesFileStatus statusOf(const struct stat &info)
{
    NotesFileStatus status;
    if (S_ISREG(info.st_mode))
        status.type = NotesFileType::regular;
    else if (S_ISDIR(info.st_mode))
        status.type = NotesFileType::directory;
    else if (S_ISLNK(info.st_mode))
        status.type = NotesFileType::link;
    else
        status.type = NotesFileType::other;
    status.size = info.st_size;
    status.mtimeUs = qint64(info.st_mtim.tv_sec) * 1'000'000 + info.st_mtim.tv_nsec / 1000;
    return status;
}

// The default code is errno as it stands at the call, so nothing that may change errno can come
// between the failed call and this one. Where clean-up has to run first, save the code and pass
// it.
[[noreturn]] void failWith(const char *operation, const QString &path, int code = errno)
{
    throw NotesFileError(operation, path, code);
}

// A descriptor closed on every path out.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now, so that a failing close is reported.
    int release()
    {
        const int result = ::close(m_fd);
        // Cleared even when the close failed: the number may already belong to a file another
        // thread has opened, and the destructor must not close that one.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

void writeAll(int fd, const QString &path, const char *data, qint64 size)
{
    while (size > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWith("write", path);
        }
        data += n;
        size -= n;
    }
}

int openForWriting(const QString &path)
{
    // An existing file is emptied here and keeps its mode; 0600 applies only to a new one. A
    // failure after this point leaves the file empty or partly written.
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        failWith("open", path);
    return fd;
}

// The data and what reading it back needs (the length, the blocks); the file's times may lag, which
// at worst makes a load read an unchanged note from its file rather than from the index.
void finishWriting(Descriptor &fd, const QString &path)
{
    // Write errors the system has put off can first show up here or at the close, so both are
    // checked before the caller goes on, for example to a rename.
    if (::fdatasync(fd.get()) != 0)
        failWith("fdatasync", path);
    if (fd.release() != 0)
        failWith("close", path);
}

} // namespace

qint64 NotesFileStatus::mtimeMs() const
{
    // Plain division would round times before the epoch up, towards zero. Here -1 µs gives -(1000
    // / 1000) = -1 ms, and -1001 µs gives -(2000 / 1000) = -2 ms.
    return mtimeUs >= 0 ? mtimeUs / 1000 : -((-mtimeUs + 999) / 1000);
}

void NotesFileSystem::setFaultForTests(Fault fault)
{
    std::lock_guard lock(faultMutex);
    faultSlot() = std::move(fault);
}

bool NotesFileSystem::isStorageFull(int code)
{
    return code == ENOSPC || code == EDQUOT;
}

bool NotesFileSystem::isStorageFull(const std::exception_ptr &error)
{
    // Rethrowing is the way to reach the type behind the pointer, which must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const NotesStorageFullException &) {
        return true;
    } catch (const NotesFileError &fileError) {
        return isStorageFull(fileError.code());
    } catch (...) {
        return false;
    }
}

NotesFileStatus NotesFileSystem::status(const QString &path)
{
    if (const int code = injectedFault(Operation::stat, path))
        failWith("stat", path, code);
    struct stat info = {};
    if (::lstat(native(path).constData(), &info) != 0) {
        // ENOTDIR means that something above the path is not a folder, so the path cannot exist
        // either. Both cases return the default status, missing, and do not throw.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        failWith("stat", path);
    }
    return statusOf(info);
}

void NotesFileSystem::makePath(const QString &dir)
{
    const QByteArray path = native(dir);
    if (path.isEmpty())
        return;
    struct stat info = {};
    // This follows links, unlike status(), so a link to a folder counts as a folder that is
    // already there.
    if (::stat(path.constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            failWith("mkdir", dir, ENOTDIR);
        return;
    }
    // Goes up until an ancestor exists, then creates downwards: with only "/a" there, "/a/b/c"
    // makes "/a/b" first. A slash at position 0 ends the climb at the root.
    const qsizetype slash = dir.lastIndexOf(u'/');
    if (slash > 0)
        makePath(dir.left(slash));
    // EEXIST is accepted because another thread or process may have created the folder since the
    // look above.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        failWith("mkdir", dir);
}

void NotesFileSystem::writeFile(const QString &path, const QByteArray &bytes)
{
    Descriptor fd(openForWriting(path));
    // Asked after the open, so an injected failure leaves an emptied file behind, as a disk that
    // fills up during the write would.
    if (const int code = injectedFault(Operation::write, path))
        failWith("write", path, code);
    writeAll(fd.get(), path, bytes.constData(), bytes.size());
    finishWriting(fd, path);
}

void NotesFileSystem::copyFile(const QString &from, const QString &to)
{
    // The source is opened first: if that throws, the target has been neither created nor emptied.
    Descriptor in(VaultPath::openForReading(from));
    Descriptor out(openForWriting(to));
    if (const int code = injectedFault(Operation::write, to))
        failWith("write", to, code);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWith("read", from);
        }
        if (n == 0)
            break;
        writeAll(out.get(), to, buffer.constData(), n);
    }
    finishWriting(out, to);
}

void NotesFileSystem::rename(const QString &from, const QString &to)
{
    if (const int code = injectedFault(Operation::rename, from))
        failWith("rename", from, code);
    // An existing file at the target is replaced in one step, and both paths must lie on the same
    // file system. The error names only the source path.
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        failWith("rename", from);
}

void NotesFileSystem::syncDir(const QString &dir)
{
    if (injectedFault(Operation::syncDir, dir) != 0)
        return;
    const int fd = ::open(native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool NotesFileSystem::remove(const QString &path)
{
    if (const int code = injectedFault(Operation::remove, path))
        failWith("unlink", path, code);
    if (::unlink(native(path).constData()) == 0)
        return true;
    // Only ENOENT counts as nothing there; ENOTDIR throws here, although status() reports it as
    // missing.
    if (errno == ENOENT)
        return false;
    failWith("unlink", path);
}

void NotesFileSystem::removeTree(const QString &path)
{
    const NotesFileStatus info = status(path);
    if (!info.exists())
        return;
    if (info.type != NotesFileType::directory) {
        remove(path);
        return;
    }
    // Content goes first, since rmdir takes only empty folders. list() has read all names before
    // the first removal, so the folder does not change while it is being read.
    for (const QString &name : list(path))
        removeTree(path + u'/' + name);
    if (const int code = injectedFault(Operation::remove, path))
        failWith("rmdir", path, code);
    if (::rmdir(native(path).constData()) != 0 && errno != ENOENT)
        failWith("rmdir", path);
}

QStringList NotesFileSystem::list(const QString &dir)
{
    DIR *handle = ::opendir(native(dir).constData());
    if (!handle)
        failWith("opendir", dir);
    QStringList names;
    errno = 0;
    while (const dirent *entry = ::readdir(handle)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
    }
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // saved here because closedir may change it.
    const int code = errno;
    ::closedir(handle);
    if (code != 0)
        failWith("readdir", dir, code);
    return names;
}

NotesFileSystem::Listing::Listing(const QString &dir, std::initializer_list<QByteArrayView> suffixes)
    : m_dir(dir)
{
    // The suffixes are copied, so the caller's bytes need not outlive the constructor.
    for (QByteArrayView suffix : suffixes)
        m_suffixes.push_back(suffix.toByteArray());
    DIR *handle = ::opendir(native(dir).constData());
    if (!handle)
        failWith("opendir", dir);
    m_handle = handle;
}

NotesFileSystem::Listing::~Listing()
{
    ::closedir(static_cast<DIR *>(m_handle));
}

void NotesFileSystem::Listing::list()
{
    auto *handle = static_cast<DIR *>(m_handle);
    // Room for the names of a part at once: growing by each one took a good part of the listing.
    const auto fresh = [] {
        Part part;
        part.names.reserve(partSize * 48);
        part.starts.reserve(size_t(partSize));
        return part;
    };
    Part part = fresh();
    const auto hand = [this, &part, &fresh] {
        // Sized in full even for a short last part, so that unused positions report missing. 70
        // matching entries make two parts and 128 positions, of which 70 to 127 stay at the
        // default status.
        part.found.resize(size_t(partSize));
        const std::lock_guard lock(m_partsMutex);
        m_parts.push_back(std::exchange(part, fresh()));
        // Stored only after the part is in the deque. The release pairs with the acquire in
        // lookUpNext, so a thread that reads a count of n finds the first n parts complete.
        m_listed.store(qsizetype(m_parts.size()), std::memory_order_release);
    };
    errno = 0;
    while (const dirent *entry = ::readdir(handle)) {
        const QByteArrayView raw(entry->d_name);
        if (raw != ".." && raw != "."
            && std::any_of(m_suffixes.cbegin(), m_suffixes.cend(),
                [raw](const QByteArray &suffix) { return raw.endsWith(suffix); })) {
            part.starts.push_back(qsizetype(part.names.size()));
            // The zero byte is copied too: lookUp finds each name's end by it and passes the bytes
            // to fstatat as they are.
            part.names.append(raw.data(), size_t(raw.size()) + 1);
            if (qsizetype(part.starts.size()) == partSize)
                hand();
        }
        // Cleared for each round, as the work on an entry may set errno, which would then look
        // like a failed readdir at the end.
        errno = 0;
    }
    if (const int code = errno; code != 0)
        failWith("readdir", m_dir, code);
    if (!part.starts.empty())
        hand();
}

bool NotesFileSystem::Listing::lookUpNext()
{
    qsizetype taken = m_taken.load(std::memory_order_relaxed);
    do {
        // A failed exchange reloads taken, so the limit is tested again in each round and a part
        // goes to one thread only. The part counts as taken from then on, even if its look-up
        // throws.
        if (taken >= m_listed.load(std::memory_order_acquire))
            return false;
    } while (!m_taken.compare_exchange_weak(taken, taken + 1, std::memory_order_relaxed));
    Part *part = nullptr;
    {
        // The lister may be adding a part meanwhile; one it has added never moves.
        const std::lock_guard lock(m_partsMutex);
        // Indexing reads the deque's own bookkeeping, which push_back changes, hence the lock. The
        // look-up itself runs outside it, so that parts proceed side by side.
        part = &m_parts[size_t(taken)];
    }
    lookUp(*part);
    return true;
}

void NotesFileSystem::Listing::lookUp(Part &part) const
{
    // A handle of this part's own: the system counts every look-up on the handle it starts from, and
    // threads sharing one fight over that count.
    const int fd = ::openat(::dirfd(static_cast<DIR *>(m_handle)), ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWith("open", m_dir);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    // A byte decodes to one character at the most.
    part.text.reserve(qsizetype(part.names.size()));
    for (size_t at = 0; at < part.starts.size(); ++at) {
        const char *raw = part.names.data() + part.starts[at];
        const QByteArrayView bytes(raw);
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
        Found &found = part.found[at];
        found.start = part.text.size();
        if (ascii)
            part.text.append(QLatin1StringView(bytes));
        else
            part.text.append(QFile::decodeName(bytes.toByteArray()));
        found.length = part.text.size() - found.start;
        const auto name = [&part, &found] { return part.text.sliced(found.start, found.length); };
        // A name that does not survive decoding is looked up as list() and status() would.
        if (!ascii && native(name()) != bytes) {
            // The status is that of the decoded name, the one name() gives to callers, and not
            // that of the raw entry.
            found.status = NotesFileSystem::status(m_dir + u'/' + name());
            continue;
        }
        struct stat info = {};
        // An entry that vanished since the listing keeps its default status, missing. For other
        // failures errno is saved before the path for the message is built.
        if (::fstatat(fd, raw, &info, AT_SYMLINK_NOFOLLOW) == 0)
            found.status = statusOf(info);
        else if (const int code = errno; code != ENOENT && code != ENOTDIR)
            failWith("stat", m_dir + u'/' + name(), code);
    }
}

QStringView NotesFileSystem::Listing::name(qsizetype position) const
{
    // Position 70 is entry 6 of part 1 (70 / 64 and 70 % 64). A position past the last entry gives
    // an empty name.
    const Found &entry = found(position);
    return QStringView(m_parts[size_t(position / partSize)].text).sliced(entry.start, entry.length);
}

std::optional<QByteArray> NotesFileSystem::readAll(const QString &path, const QString &base)
{
    try {
        Reader reader(path, base);
        // Reads up to the size found at opening, so bytes added since are left out. Only a
        // NotesFileError becomes none; running out of memory still throws.
        return reader.readAt(0, reader.size());
    } catch (const NotesFileError &) {
        return std::nullopt;
    }
}

QByteArray NotesFileSystem::readHead(const QString &path, qsizetype maxBytes)
{
    Reader reader(path);
    return reader.readAt(0, maxBytes);
}

qint64 NotesFileSystem::treeSize(const QString &dir)
{
    qint64 total = 0;
    for (const QString &name : list(dir)) {
        const QString path = dir + u'/' + name;
        NotesFileStatus info;
        try {
            // An entry that cannot be looked up is left out of the sum, but a folder that cannot
            // be listed, at any depth, makes the whole call throw.
            info = status(path);
        } catch (const NotesFileError &) {
            continue;
        }
        if (info.type == NotesFileType::regular)
            total += info.size;
        else if (info.type == NotesFileType::directory)
            total += treeSize(path);
    }
    return total;
}

NotesFileSystem::Reader::Reader(const QString &path, const QString &base)
    : m_path(path)
    , m_fd(base.isEmpty() ? VaultPath::openForReading(path) : VaultPath::openForReading(base, path))
{
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here,
        // after errno is saved from being overwritten.
        const int code = errno;
        ::close(m_fd);
        failWith("stat", path, code);
    }
    m_size = info.st_size;
}

NotesFileSystem::Reader::~Reader()
{
    ::close(m_fd);
}

QByteArray NotesFileSystem::Reader::readAt(qint64 offset, qint64 length)
{
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        // pread leaves the descriptor's own position alone, so reads at different offsets do not
        // depend on their order.
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWith("read", m_path);
        }
        if (n == 0)
            break;
        done += n;
    }
    // At the end of the file the result is shorter than asked; the cut also drops the bytes that
    // were never filled.
    bytes.truncate(qsizetype(done));
    return bytes;
}
