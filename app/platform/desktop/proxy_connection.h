#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

class WebsiteBlocker;

// One client of the loopback proxy: reads the request head, then answers (the script, a
// refusal, an error) or tunnels to the upstream. Deletes itself when done.
class ProxyConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProxyConnection)

public:
    static constexpr qsizetype maxHeadBytes = 32'768;
    // What a tunnel holds per direction before it stops reading from the sender.
    static constexpr qint64 relayBufferBytes = 4 * 1024 * 1024;

    ProxyConnection(QTcpSocket *client, WebsiteBlocker &blocker, QObject *parent);

private:
    void readHead();
    void handle(const QString &head, const QByteArray &rest);
    void servePac(const QStringList &headers);
    void handleConnect(const QString &target, const QByteArray &rest);
    void handlePlain(const QString &method, const QString &target, const QStringList &headers, const QByteArray &rest);
    void reply(int code, const QByteArray &body, const QString &type = {});
    void openTunnel(const QString &host, quint16 port, QByteArray first, bool isConnect);
    void onUpstreamConnected(const QByteArray &first, bool isConnect);
    void relay(QTcpSocket *from, QTcpSocket *to);
    void endOf(QTcpSocket *side, QTcpSocket *other);
    void destroy();
    void finishWhenClosed();

    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_upstream;
    WebsiteBlocker &m_blocker;
    QByteArray m_buffer;
    QTimer m_headTimer;
    bool m_tunnelOpen = false;
};
