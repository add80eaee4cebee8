/*
 * Lets one host run per user and display. The lock file decides who is first; the socket beside it
 * only carries requests. The first host listens and answers each complete line through
 * onNewConnection and onRequest, while a later start connects with sendToFirst. Both ends check
 * the other's user id before they exchange anything.
 */
#include "single_instance.h"

#include "debug_log.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The peer of a local socket must be this user; anybody else could otherwise end or raise us.
bool peerIsSameUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::getuid();
}

// lstat does not follow links, so a symlink to a folder is refused. Any right for group or others
// fails too: mode 0755 leaves 055 after the mask, mode 0700 leaves 0.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat info
    {
    };
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}

// Makes the display usable in a file name: ":0" becomes "_0".
QString displayKey()
{
    QString display = qEnvironmentVariable("DISPLAY");
    for (QChar &c : display) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-')
            c = u'_';
    }
    return display.isEmpty() ? QStringLiteral("none") : display;
}

} // namespace

SingleInstance::SingleInstance()
{
    const QString dir = runtimeDir();
    if (!dir.isEmpty())
        m_socketPath = dir + QStringLiteral("/stellwick-") + displayKey() + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::runtimeDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A runtime folder that is set but not private gives no folder at all; the temporary folder is
    // tried only when the variable is empty.
    if (!runtime.isEmpty())
        return isPrivateFolder(QFile::encodeName(runtime)) ? runtime : QString();
    const QString folder = QDir::tempPath() + QStringLiteral("/stellwick-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is accepted here because its owner and mode are checked next.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(path) ? folder : QString();
}

bool SingleInstance::acquire()
{
    if (m_socketPath.isEmpty()) {
        debugLog(QStringLiteral("No private runtime folder; starting without the single-instance check"));
        return true;
    }
    m_lock = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock"));
    // Zero turns off expiry by age, so a host that runs for days keeps its lock.
    m_lock->setStaleLockTime(0);
    // A lock whose holder died is stale and removed by tryLock.
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    // Only the lock's holder gets here, so a socket file still present was left by an ended host.
    // Without the removal, listen would fail on it.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A failed listen is only logged: the lock is held, so this is still the first instance.
    if (!m_server->listen(m_socketPath))
        debugLog(QStringLiteral("Single instance: cannot listen: ") + m_server->errorString());
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::sendToFirst(const QByteArray &request) const
{
    if (m_socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(3000) || !peerIsSameUser(socket.socketDescriptor()))
        return false;
    socket.write(request);
    socket.waitForBytesWritten(3000);
    // The first answers once it has acted, then closes.
    socket.waitForReadyRead(3000);
    return socket.readAll() == QByteArrayLiteral("ok\n");
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onRequest(socket); });
        // Bytes that came before the connect above raise no new readyRead, so they are handled
        // here.
        if (socket->bytesAvailable() > 0)
            onRequest(socket);
    }
}

void SingleInstance::onRequest(QLocalSocket *socket)
{
    // A request may arrive in pieces; nothing is read until its newline is there.
    if (!socket->canReadLine())
        return;
    const QByteArray request = socket->readLine(64);
    socket->write(QByteArrayLiteral("ok\n"));
    socket->flush();
    socket->disconnectFromServer();
    if (request == showRequest && onShowRequested)
        onShowRequested();
    else if (request == quitRequest && onQuitRequested)
        onQuitRequested();
}
