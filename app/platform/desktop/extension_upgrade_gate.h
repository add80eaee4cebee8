#pragma once

#include <functional>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// Looks at a WebSocket upgrade request before the WebSocket server reads it: a request that is
// not an upgrade of "/stellwick" from the allowed extension gets 403 and is closed. The head is
// only peeked, so an accepted socket is handed over with its request unread.
class ExtensionUpgradeGate final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExtensionUpgradeGate)

public:
    static constexpr qsizetype maxHeadBytes = 16'384;

    using Accept = std::function<void(QTcpSocket *socket)>;
    ExtensionUpgradeGate(QTcpSocket *socket, QString allowedExtensionId, Accept accept, QObject *parent);

    // The Origin rule: "chrome-extension://" and the allowed 32-letter identifier.
    static bool originAllowed(const std::optional<QString> &origin, const QString &allowedExtensionId);
    static bool requestAllowed(const QByteArray &head, const QString &allowedExtensionId);

private:
    void inspect();
    void refuse();

    QPointer<QTcpSocket> m_socket;
    QString m_allowedId;
    Accept m_accept;
    QTimer m_timer;
};
