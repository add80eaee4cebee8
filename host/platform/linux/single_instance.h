#pragma once

#include <functional>
#include <memory>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One host per user and display: a lock file and a local socket in the user's runtime folder.
// A second start asks the first over the socket to show its window; the socket also carries
// the quit request that lets another program of the same user end the host.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    static inline const QByteArray showRequest = QByteArrayLiteral("show\n");
    static inline const QByteArray quitRequest = QByteArrayLiteral("quit\n");

    SingleInstance();
    ~SingleInstance() override;

    // The private folder for the lock and socket: XDG_RUNTIME_DIR, else a folder of mode 0700
    // under the temporary folder that this user owns; empty when neither can be trusted.
    static QString runtimeDir();
    QString socketPath() const { return m_socketPath; }

    // True when this process is the first: it holds the lock and listens (a stale socket left
    // by a crash is taken over).
    bool acquire();
    // As the second start: asks the running host to show its window; false when none answered.
    bool sendToFirst(const QByteArray &request) const;

    std::function<void()> onShowRequested;
    std::function<void()> onQuitRequested;

private:
    void onNewConnection();
    void onRequest(QLocalSocket *socket);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
