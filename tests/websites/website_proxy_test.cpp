/*
 * Runs the website blocker's proxy inside the test process and checks what it answers over real
 * loopback sockets. The blocker is a singleton, so the fixture resets it before and after a test,
 * starts it, and collects its reports of blocked sites. A test sets the blocked domains, sends raw
 * request bytes and compares the raw reply. Where a request has to travel on, the test opens its
 * own upstream server. Proxy, upstream and client share one thread, so waiting has to go through
 * an event loop; a blocking wait would stop the very servers being waited for.
 */
#include "platform/desktop/website_blocker.h"
#include "test_http_server.h"
#include "websites_support.h"

#include <cstring>
#include <QElapsedTimer>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

// The tests look for this after the blank line that ends the head, with endsWith, so the proxy may
// send nothing behind it.
const QByteArray blockedText = "Blocked by Stellwick during your vorez session.";

class WebsiteProxyTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // A blocker left over from an earlier test could still hold a port and a domain list, so a
        // new one is started from nothing.
        WebsiteBlocker::resetForTests(nullptr);
        awaitOrFail(blocker().start());
        ASSERT_TRUE(blocker().port());
        // The callback writes into this fixture, which is why TearDown resets the blocker while
        // `reports` still exists.
        blocker().setOnSiteBlocked([this](const QString &domain) { reports.append(domain); });
    }
    void TearDown() override
    {
        WebsiteBlocker::resetForTests(nullptr);
        TestEnvironment::TearDown();
    }
    static WebsiteBlocker &blocker() { return WebsiteBlocker::instance(); }
    // Dereferences an optional, so it may be called only while the blocker has a port; SetUp
    // asserts that before any test body runs.
    static quint16 port() { return *blocker().port(); }
    // Returns once the proxy closes the connection, so it suits only requests after which the
    // connection ends. The stalled tunnel test below needs its own socket for that reason.
    static QByteArray send(const QByteArray &request) { return exchange(port(), request); }
    static void block(const QStringList &domains) { awaitOrFail(blocker().setDomains(domains)); }

    QStringList reports;
};

TEST_F(WebsiteProxyTest, ConnectForBlockedDomainsIsRefusedAndOthersAreTunnelled)
{
    block({u"example.com"_s, u"alhost"_s});
    // One entry has to cover a subdomain, upper case with a trailing dot, and a target without a
    // port.
    for (const QByteArray target : {"example.com:443", "www.example.com:443", "EXAMPLE.COM.:443", "example.com"}) {
        const QByteArray answer = send("CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 403 Forbidden\r\n")) << target.toStdString();
        EXPECT_TRUE(answer.endsWith(QByteArray("\r\n\r\n" + blockedText))) << target.toStdString();
    }

    // "localhost" only ends with the letters of "alhost": it is tunnelled to the upstream, with
    // what the client sent right after its CONNECT.
    QTcpServer upstream;
    ASSERT_TRUE(upstream.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&upstream, &QTcpServer::newConnection, &upstream, [&] {
        QTcpSocket *socket = upstream.nextPendingConnection();
        // `socket` is captured by value because it is a local of the outer lambda, which has
        // returned by the time data arrives.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            received += socket->readAll();
            // The bytes may come in several pieces, so the reply waits until the collected text
            // ends with the whole word.
            if (received.endsWith("hello")) {
                socket->write("upstream");
                // Closes after the pending "upstream" is written. The proxy then has to close the
                // client's side too, or send() would sit until its timeout.
                socket->disconnectFromHost();
            }
        });
    });
    const QByteArray target = "localhost:" + QByteArray::number(upstream.serverPort());
    EXPECT_EQ(
        send("CONNECT " + target + " HTTP/1.1\r\n\r\nhello"), "HTTP/1.1 200 Connection established\r\n\r\nupstream");
    EXPECT_EQ(received, "hello");
}

// The head is read as Latin-1: byte 0xAD is a soft hyphen, which name mapping drops, 0xAA a
// feminine ordinal, which it turns into "a", and 0xFC "ü". The proxy matches and dials the mapped name.
TEST_F(WebsiteProxyTest, HostsAreMatchedInTheFormTheyAreReachedBy)
{
    block({u"localhost"_s, u"example.com"_s, u"xn--bcher-kva.ch"_s});
    // The literals with \xFC are split because a hex escape swallows every hex digit after it, and
    // the "c" of "cher" is one. "\xADhost" and "\xAAmple" need no split, since "h" and "m" are not
    // hex digits.
    for (const QByteArray target :
        {"local\xADhost:443", "LOCAL\xADHOST.:443", "ex\xAAmple.com:443", "www.ex\xAAmple.com",
            "b\xFC"
            "cher.ch:443",
            "xn--bcher-kva.ch:443"}) {
        const QByteArray answer = send("CONNECT " + target + " HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 403 Forbidden\r\n")) << target.toStdString();
        EXPECT_TRUE(answer.endsWith(QByteArray("\r\n\r\n" + blockedText))) << target.toStdString();
    }
    // These requests carry no Host header, so the host can come only from the absolute URL. A
    // plain request gets an HTML page where CONNECT gets plain text.
    for (const QByteArray url : {"http://local\xADhost/", "http://ex\xAAmple.com/",
             "http://b\xFC"
             "cher.ch/"}) {
        const QByteArray answer = send("GET " + url + " HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 403 Forbidden\r\nContent-Type: text/html")) << url.toStdString();
    }
    // A host with no form to reach it by is refused as a bad request.
    for (const QByteArray target : {"\xAD:443", ":443", "a..b:443", "example.com..:443", "[example.com]:443"}) {
        EXPECT_EQ(send("CONNECT " + target + " HTTP/1.1\r\n\r\n"),
            "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 11\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\nBad request")
            << target.toStdString();
    }

    // Unblocked, the mapped name and the address forms are dialled.
    block({u"example.com"_s});
    QTcpServer upstream;
    ASSERT_TRUE(upstream.listen(QHostAddress::Any));
    QObject::connect(&upstream, &QTcpServer::newConnection, &upstream, [&] {
        QTcpSocket *socket = upstream.nextPendingConnection();
        socket->write("upstream");
        socket->disconnectFromHost();
    });
    const QByteArray port = ":" + QByteArray::number(upstream.serverPort());
    for (const QByteArray host : {"local\xADhost", "127.1", "[::1]"}) {
        EXPECT_EQ(
            send("CONNECT " + host + port + " HTTP/1.1\r\n\r\n"), "HTTP/1.1 200 Connection established\r\n\r\nupstream")
            << host.toStdString();
    }
}

TEST_F(WebsiteProxyTest, UnreachableUpstreamGivesBadGateway)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Read before close(), since a server that no longer listens reports port 0. Closing it leaves
    // a port that was just free, where connecting is refused at once.
    const QByteArray target = "127.0.0.1:" + QByteArray::number(closed.serverPort());
    closed.close();
    for (const QByteArray &request : {QByteArray("CONNECT " + target + " HTTP/1.1\r\n\r\n"),
             QByteArray("GET http://" + target + "/ HTTP/1.1\r\nHost: " + target + "\r\n\r\n")}) {
        const QByteArray answer = send(request);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 502 Bad Gateway\r\n")) << answer.toStdString();
        EXPECT_TRUE(answer.endsWith("\r\n\r\nBad gateway"));
    }
}

// An upstream that stops reading: the tunnel stops taking the client's bytes instead of holding all
// of them, and once the upstream reads again every byte arrives, in order.
TEST_F(WebsiteProxyTest, TunnelHoldsBackWhileTheUpstreamDoesNotRead)
{
    constexpr qint64 total = 96LL * 1024 * 1024; // beyond what the loopback's own buffers hold
    QTcpServer upstream;
    ASSERT_TRUE(upstream.listen(QHostAddress::LocalHost));
    QTcpSocket *peer = nullptr;
    QObject::connect(&upstream, &QTcpServer::newConnection, &upstream, [&] {
        peer = upstream.nextPendingConnection();
        peer->setReadBufferSize(4096); // takes nothing more from the kernel until read
    });
    // A socket of its own rather than send(), which would wait for the connection to close while
    // this test needs it open and stalled.
    QTcpSocket client;
    QByteArray answer;
    QObject::connect(&client, &QTcpSocket::readyRead, &client, [&] { answer += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, port());
    client.write("CONNECT 127.0.0.1:" + QByteArray::number(upstream.serverPort()) + " HTTP/1.1\r\n\r\n");
    // Waits for both sides: the upstream's connection handler and the proxy's reply run in the
    // same event loop, and `peer` is used below.
    ASSERT_TRUE(waitUntil([&] { return peer && answer == "HTTP/1.1 200 Connection established\r\n\r\n"; }));

    QByteArray payload(total, Qt::Uninitialized);
    char *bytes = payload.data();
    // 251 is prime, so the pattern does not line up with buffer sizes that are powers of two.
    // Losing 4096 bytes, for example, shifts it by 4096 % 251 = 80, and the comparison below
    // fails.
    for (qint64 i = 0; i < total; ++i)
        bytes[i] = char(i % 251);
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    // Restarted whenever the socket hands bytes on, so 300 ms without a restart means the flow has
    // stopped. Bytes still waiting in the client then show that the tunnel pushed back.
    QObject::connect(&client, &QTcpSocket::bytesWritten, &client, [&] { sinceProgress.restart(); });
    client.write(payload);
    ASSERT_TRUE(waitUntil([&] { return sinceProgress.elapsed() > 300; }));
    EXPECT_GT(client.bytesToWrite(), 0) << "the tunnel took everything in";

    qint64 received = 0;
    bool inOrder = true;
    QObject::connect(peer, &QTcpSocket::readyRead, peer, [&] {
        const QByteArray chunk = peer->readAll();
        // The length is checked first so that memcmp can't read past the payload. `received` is
        // the offset of this chunk, so it may grow only after the comparison.
        inOrder = inOrder && received + chunk.size() <= total
            && std::memcmp(chunk.constData(), payload.constData() + received, size_t(chunk.size())) == 0;
        received += chunk.size();
    });
    // Zero means no limit, which lets the socket start draining the kernel's buffer again. The
    // handler above has to be connected before this.
    peer->setReadBufferSize(0);
    EXPECT_TRUE(waitUntil([&] { return received >= total; }, std::chrono::seconds(60))) << received;
    EXPECT_EQ(received, total);
    EXPECT_TRUE(inOrder);
}

TEST_F(WebsiteProxyTest, ScriptIsServedOnlyToTheLoopbackName)
{
    const QByteArray own = QByteArray::number(port());
    // Any port but the proxy's own will do; the choice between two numbers guarantees that it
    // differs.
    const QByteArray other = QByteArray::number(port() == 47620 ? 47621 : 47620);
    const std::pair<QByteArray, bool> cases[] = {
        {"LOCALHOST:" + own, true},
        {" 127.0.0.1:" + own + " ", true},
        {"127.0.0.1:" + other, false},
        {"evil.example:" + own, false},
    };
    for (const auto &[host, served] : cases) {
        // No space follows "Host:", so the first case has none around its value and the second has
        // one on both sides. Both must be accepted, as must upper case.
        const QByteArray answer = send("GET /stellwick.pac?v=3 HTTP/1.1\r\nHost:" + host + "\r\n\r\n");
        if (served) {
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\nContent-Type: application/x-ns-proxy-autoconfig\r\n"))
                << host.toStdString();
            EXPECT_TRUE(answer.contains("Cache-Control: no-store\r\nConnection: close\r\n\r\n// Stellwick"));
        } else {
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 403 Forbidden\r\n")) << host.toStdString();
            EXPECT_TRUE(answer.endsWith("\r\n\r\nForbidden"));
        }
    }
    // Without a Host header there is nothing to match, and the script is refused as for a foreign
    // name.
    EXPECT_TRUE(send("GET /stellwick.pac HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 403 Forbidden\r\n"));
}

TEST_F(WebsiteProxyTest, MalformedRequestsGetBadRequest)
{
    // A path that is not the script's, a request line without a version, and a target that is
    // neither a path nor a URL.
    for (const QByteArray &request : {QByteArray("GET /other HTTP/1.1\r\nHost: x\r\n\r\n"), QByteArray("GET /\r\n\r\n"),
             QByteArray("POST nothing HTTP/1.1\r\n\r\n")}) {
        const QByteArray answer = send(request);
        EXPECT_EQ(answer,
            "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 11\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\nBad request")
            << request.toStdString();
    }
}

TEST_F(WebsiteProxyTest, PlainRequestIsForwardedWithoutHopByHopHeaders)
{
    QTcpServer upstream;
    ASSERT_TRUE(upstream.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&upstream, &QTcpServer::newConnection, &upstream, [&] {
        QTcpSocket *socket = upstream.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            received += socket->readAll();
            // Head and body may arrive separately, so the upstream answers only once the body is
            // there.
            if (received.contains("body")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
                socket->disconnectFromHost();
            }
        });
    });
    const QByteArray host = "localhost:" + QByteArray::number(upstream.serverPort());
    const QByteArray answer = send("POST http://" + host + "/x?y=1 HTTP/1.1\r\nHost: " + host
        + "\r\nProxy-Connection: keep-alive\r\nKeep-Alive: 300\r\nconnection: keep-alive\r\nContent-Length: "
          "4\r\n\r\nbody");
    // The absolute URL shrinks to path and query, the three connection headers go whatever their
    // case, and a single "Connection: close" is put at the end. Host and Content-Length pass
    // unchanged.
    EXPECT_EQ(
        received, "POST /x?y=1 HTTP/1.1\r\nHost: " + host + "\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbody");
    EXPECT_EQ(answer, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
}

TEST_F(WebsiteProxyTest, BlockedPageAndOneReportPerTenMinutes)
{
    block({u"example.com"_s});
    const QByteArray answer = send("GET http://news.example.com/a HTTP/1.1\r\nHost: news.example.com\r\n\r\n");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 403 Forbidden\r\nContent-Type: text/html; charset=utf-8\r\n"));
    EXPECT_TRUE(answer.contains("<title>example.com is blocked</title>"));
    // The report names the entry on the list, "example.com", not the subdomain that was asked for.
    EXPECT_EQ(reports, QStringList{u"example.com"_s});

    // 599 s after the first report a request is still silent, and one second later, at 600 s, it
    // is reported. The silent request must not restart the ten minutes, and plain requests and
    // CONNECT share them.
    clock->advance(599'000);
    send("CONNECT example.com:443 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(reports.size(), 1);
    clock->advance(1'000);
    send("CONNECT example.com:443 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(WebsiteProxyTest, HeadTooLargeOrTooSlowIsClosedWithoutReply)
{
    // The head never ends in a blank line and passes 40,000 bytes, so the proxy must give up on
    // its size.
    EXPECT_EQ(send("GET http://a.example/ HTTP/1.1\r\nX: " + QByteArray(40'000, 'a')), QByteArray());

    // Shortened only now, so the case above can't have been closed by this timeout.
    blocker().setHeaderTimeoutForTests(std::chrono::milliseconds(50));
    EXPECT_EQ(send("GET http://a.example/ HTTP/1.1\r\n"), QByteArray());
}

TEST_F(WebsiteProxyTest, TakenPortMovesToTheNext)
{
    const quint16 first = port();
    // Gives up the port, so that the squatter can take it before the blocker starts again.
    WebsiteBlocker::resetForTests(nullptr);
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, first));
    awaitOrFail(blocker().start());
    ASSERT_TRUE(blocker().port());
    // Other test processes may hold the following ports too: any later one in the range will do.
    const quint16 moved = *blocker().port();
    EXPECT_GT(moved, first);
    EXPECT_LE(moved, WebsiteBlocker::lastPort);
    // The address ends in v=0 because this new blocker has not been given a domain list.
    EXPECT_EQ(blocker().pacUrl(), u"http://127.0.0.1:%1/stellwick.pac?v=0"_s.arg(moved));
    EXPECT_TRUE(WebsiteBlocker::isOurPac(blocker().pacUrl()));
    EXPECT_TRUE(blocker().pacScript().contains(u"PROXY 127.0.0.1:%1\";"_s.arg(moved)));
}

TEST_F(WebsiteProxyTest, NoFreePortLeavesTheBlockerUnavailable)
{
    WebsiteBlocker::resetForTests(nullptr);
    std::vector<std::unique_ptr<QTcpServer>> squatters;
    for (quint16 p = WebsiteBlocker::firstPort; p <= WebsiteBlocker::lastPort; ++p) {
        squatters.push_back(std::make_unique<QTcpServer>());
        // The result is ignored on purpose: a port that another process already holds is just as
        // taken. The vector keeps the servers listening until the blocker has tried the whole
        // range.
        squatters.back()->listen(QHostAddress::LocalHost, p);
    }
    awaitOrFail(blocker().start());
    EXPECT_FALSE(blocker().port());
    EXPECT_EQ(blocker().unavailableReason(),
        u"Stellwick couldn't start its website blocker (ports 47620-47624 are in use)."_s);
}

TEST_F(WebsiteProxyTest, CurlThroughTheProxy)
{
    block({u"blocked.test"_s});
    TestHttpServer upstream;
    upstream.setHandler([](const RecordedRequest &, QHttpServerResponder &&responder) {
        responder.write(QByteArrayLiteral("from upstream"), QByteArrayLiteral("text/plain"));
    });
    const QString proxy = u"http://127.0.0.1:%1"_s.arg(port());
    // The tool is awaited, not waited for with a blocking call, because curl's requests are
    // answered on this thread. Without a fail option curl prints the body of a 403 like any other
    // page.
    const ToolResult page = awaitOrFail(
        runTool(u"curl"_s, {u"-s"_s, u"--noproxy"_s, u""_s, u"-x"_s, proxy, u"http://www.blocked.test/page"_s}));
    EXPECT_TRUE(page.output.contains("<h1 style=\"font-size:22px\">blocked.test is blocked</h1>"));
    const ToolResult allowed = awaitOrFail(runTool(
        u"curl"_s, {u"-s"_s, u"--noproxy"_s, u""_s, u"-x"_s, proxy, u"http://localhost:%1/"_s.arg(upstream.port())}));
    EXPECT_EQ(allowed.output, "from upstream");
}

} // namespace
