// The loopback proxy on any request head: a real ProxyConnection reads the bytes from a socket,
// matches the target against blocked sites and answers or dials. Every upstream goes through a
// SOCKS proxy on a closed local port, so no name is looked up and nothing leaves the machine.
// A connection must always end.
#include "app_paths.h"
#include "platform/desktop/proxy_connection.h"
#include "platform/desktop/website_blocker.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int endLimitMs = 10'000;

QTcpServer &clientSide()
{
    static QTcpServer server;
    return server;
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.setProxy(QNetworkProxy::NoProxy);
    if (!probe.listen(QHostAddress::LocalHost))
        std::abort();
    return probe.serverPort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir root;
    AppPaths::setTestRoot(root.path());
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), closedPort()));
    clientSide().setProxy(QNetworkProxy::NoProxy);
    if (!clientSide().listen(QHostAddress::LocalHost))
        std::abort();
    WebsiteBlocker::resetForTests(nullptr);
    QCoro::waitFor(
        WebsiteBlocker::instance().setDomains({QStringLiteral("blocked.example"), QStringLiteral("xn--bcher-kva.ch"),
            QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("::1")}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTcpSocket client;
    client.setProxy(QNetworkProxy::NoProxy);
    client.connectToHost(QHostAddress::LocalHost, clientSide().serverPort());
    if (!clientSide().waitForNewConnection(endLimitMs) || !client.waitForConnected(endLimitMs))
        std::abort();
    const QPointer<ProxyConnection> connection
        = new ProxyConnection(clientSide().nextPendingConnection(), WebsiteBlocker::instance(), nullptr);

    const QByteArray request(reinterpret_cast<const char *>(data), qsizetype(size));
    client.write(request);
    // A head without its end waits for more: the client gives up, as a real one would.
    if (!request.contains("\r\n\r\n"))
        client.disconnectFromHost();

    QEventLoop loop;
    QObject::connect(connection, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(endLimitMs);
    if (connection)
        loop.exec();
    if (connection) {
        std::fprintf(stderr, "the proxy connection did not end\n");
        std::abort();
    }
    return 0;
}
