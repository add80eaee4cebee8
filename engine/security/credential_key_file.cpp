#include "security/credential_key_file.h"

#include "app_paths.h"
#include "debug_log.h"
#include "security/credential_cipher.h"
#include "storage/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class State {
    found,
    missing,
    invalid, // holds no key of ours: replaced when a key is needed
    failed, // could not be read: kept, since it may still hold the key of stored values
};

struct KeyRead
{
    State state;
    QByteArray key;
    QString error;
};

QString systemError(const char *step)
{
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

QString folder()
{
    return AppPaths::configDir() + u'/' + AppPaths::productName;
}

// An empty text when the folder exists as a folder of this user with mode 0700.
QString ensurePrivateFolder()
{
    QDir().mkpath(AppPaths::configDir());
    const QByteArray dir = QFile::encodeName(folder());
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return systemError("mkdir");
    struct stat info = {};
    if (::lstat(dir.constData(), &info) != 0)
        return systemError("stat");
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return QStringLiteral("not a folder of this user: ") + folder();
    if ((info.st_mode & 07777) != 0700 && ::chmod(dir.constData(), 0700) != 0)
        return systemError("chmod");
    return {};
}

bool readExactly(int fd, QByteArray &out)
{
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, size_t(out.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

KeyRead readKey()
{
    const QByteArray file = QFile::encodeName(CredentialKeyFile::path());
    // No link is followed and a pipe put in its place cannot block the event loop.
    const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {State::missing, {}, {}};
        return {errno == ELOOP ? State::invalid : State::failed, {}, systemError("open")};
    }
    KeyRead result{State::found, QByteArray(CredentialCipher::keySize, '\0'), {}};
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        result = {State::failed, {}, systemError("stat")};
    } else if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_size != CredentialCipher::keySize) {
        result = {State::invalid, {}, QStringLiteral("no key in ") + CredentialKeyFile::path()};
    } else if (!readExactly(fd, result.key)) {
        result = {State::failed, {}, systemError("read")};
    } else if ((info.st_mode & 077) != 0) {
        ::fchmod(fd, 0600);
    }
    ::close(fd);
    return result;
}

} // namespace

QString CredentialKeyFile::path()
{
    return folder() + u'/' + fileName;
}

std::optional<QByteArray> CredentialKeyFile::read()
{
    const KeyRead read = readKey();
    if (read.state == State::found)
        return read.key;
    if (read.state != State::missing)
        debugLog(QStringLiteral("[CredentialProtection] key file unusable: ") + read.error);
    return std::nullopt;
}

std::optional<QByteArray> CredentialKeyFile::readOrCreate()
{
    const QString folderError = ensurePrivateFolder();
    if (!folderError.isEmpty()) {
        debugLog(QStringLiteral("[CredentialProtection] key folder unusable: ") + folderError);
        return std::nullopt;
    }
    const KeyRead read = readKey();
    if (read.state == State::found)
        return read.key;
    if (read.state == State::failed) {
        debugLog(QStringLiteral("[CredentialProtection] key file unusable: ") + read.error);
        return std::nullopt;
    }
    const QByteArray key = CredentialCipher::newKey();
    // Written to a private temporary file (0600) and renamed, so a link in its place is replaced, not followed.
    const QString error = writeFileAtomically(path(), key);
    if (!error.isEmpty()) {
        debugLog(QStringLiteral("[CredentialProtection] key file not written: ") + error);
        return std::nullopt;
    }
    return key;
}
