// Website blocker over loopback: blocked-page round trip, script fetch rate, and the throughput of
// a CONNECT tunnel beside a direct connection to the same upstream.
#include "app_paths.h"
#include "bench_mode.h"
#include "memory_policy.h"
#include "platform/desktop/website_blocker.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

const int roundTrips = benchScaled(300, 3);
const qint64 tunnelBytes = benchScaled<qint64>(256LL * 1024 * 1024, 1024 * 1024);
const int transfers = benchScaled(31, 1);

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Sends the request on a fresh connection and reads until the peer closes; gives the bytes read.
qint64 exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    qint64 received = 0;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { received += socket.readAll().size(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            loop.quit();
    });
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write(request);
    loop.exec();
    return received + socket.readAll().size();
}

double perRequestMs(quint16 port, const QByteArray &request)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < roundTrips; ++i)
        exchange(port, request);
    return double(timer.nsecsElapsed()) / 1e6 / roundTrips;
}

// An upstream that sends a fixed amount of data to every client, then closes.
class Source final : public QTcpServer
{
public:
    Source()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            auto sent = std::make_shared<qint64>(0);
            const QByteArray chunk(1 << 20, 'x');
            auto pump = [socket, sent, chunk] {
                while (*sent < tunnelBytes && socket->bytesToWrite() < 4 * chunk.size()) {
                    socket->write(chunk);
                    *sent += chunk.size();
                }
                if (*sent >= tunnelBytes && socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, pump);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            pump();
        });
    }
};

double megabytesPerSecond(quint16 port, const QByteArray &request)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 bytes = exchange(port, request);
    return double(bytes) / (1 << 20) / (double(timer.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The proxy runs in the program, which keeps freed memory: each block a tunnel reads would
    // otherwise be fresh pages from the system.
    MemoryPolicy::keepFreedMemory();
    QTemporaryDir root;
    AppPaths::setTestRoot(root.path());
    WebsiteBlocker::resetForTests(nullptr);
    WebsiteBlocker &blocker = WebsiteBlocker::instance();
    blocker.start();
    blocker.setDomains({QStringLiteral("blocked.test")});
    QCoreApplication::processEvents();
    if (!blocker.port()) {
        std::fprintf(stderr, "no free port\n");
        return 1;
    }
    const quint16 port = *blocker.port();
    const QByteArray portText = QByteArray::number(port);

    const double pageMs = perRequestMs(port, "GET http://www.blocked.test/ HTTP/1.1\r\nHost: www.blocked.test\r\n\r\n");
    const double pacMs
        = perRequestMs(port, "GET /stellwick.pac?v=1 HTTP/1.1\r\nHost: 127.0.0.1:" + portText + "\r\n\r\n");
    std::printf("blocked page round trip: %.3f ms\n", pageMs);
    std::printf("script fetches: %.0f per second\n", 1000.0 / pacMs);

    Source source;
    const QByteArray upstream = "127.0.0.1:" + QByteArray::number(source.serverPort());
    // One transfer takes well under a second, so a busy machine sways it: turns alternate, and each
    // tunnelled transfer is compared with the direct one just before it.
    QList<double> direct;
    QList<double> tunnelled;
    QList<double> ratios;
    for (int i = 0; i < transfers; ++i) {
        direct.append(megabytesPerSecond(source.serverPort(), {}));
        tunnelled.append(megabytesPerSecond(port, "CONNECT " + upstream + " HTTP/1.1\r\n\r\n"));
        ratios.append(tunnelled.last() / direct.last());
    }
    std::printf("direct: %.0f MB/s, through the tunnel: %.0f MB/s (medians of %d transfers), ratio %.2f (median of "
                "the pairs)\n",
        median(direct), median(tunnelled), transfers, median(ratios));
    WebsiteBlocker::resetForTests(nullptr);
    return 0;
}
