/*
 * Runs the browser-extension bridge on a real loopback port and checks what it accepts, what it
 * sends and what it frees. Tests talk to it through a QWebSocket client that collects parsed
 * frames, or through raw sockets where the handshake or frame must be malformed. The bridge is one
 * shared instance, so the fixture resets it before and after each test. Work crosses the event
 * loop: a test sends, waits for a condition, then compares.
 */
#include "platform/desktop/extension_bridge.h"
#include "storage/settings_store.h"
#include "websites_support.h"

#include <algorithm>
#include <memory>
#include <QTcpSocket>
#include <QtEndian>
#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace {

const QString goodOrigin = u"chrome-extension://"_s + ExtensionBridge::allowedExtensionId;

// A real WebSocket client that keeps every text frame it receives.
struct Client
{
    // The string handed to QWebSocket becomes the Origin header of the handshake, which the bridge
    // checks. The handler captures this, so a Client must stay at one address while its socket
    // lives; connectClient() therefore hands it out in a unique_ptr.
    explicit Client(const QString &origin)
        : socket(origin)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
            [this](const QString &text) { frames.append(*json::parse(text)); });
    }
    // Returns true only for a completed handshake. The wait also ends when the socket falls back
    // to the unconnected state, so a refusal need not use up the timeout.
    bool open(quint16 port)
    {
        socket.open(QUrl(u"ws://127.0.0.1:%1/stellwick"_s.arg(port)));
        waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState || closed(); });
        return socket.state() == QAbstractSocket::ConnectedState;
    }
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState && opened; }
    void say(const Json &frame) { socket.sendTextMessage(json::dump(frame)); }
    // Counts from the last time frames was cleared, and more frames than asked for also satisfy
    // it. A test that needs an exact number compares the list or its size as well.
    bool waitForFrames(qsizetype count)
    {
        return waitUntil([&] { return frames.size() >= count; }, std::chrono::seconds(5));
    }

    QWebSocket socket;
    QList<Json> frames;
    bool opened = true;
};

class ExtensionBridgeTest : public TestEnvironment
{
protected:
    // The reset comes first so that the test starts with a fresh bridge. The port is asserted
    // because the tests dereference it without checking. The changed signal is connected after
    // start(), so signals sent while starting are not counted.
    void SetUp() override
    {
        TestEnvironment::SetUp();
        ExtensionBridge::resetForTests();
        awaitOrFail(bridge().start());
        ASSERT_TRUE(bridge().port());
        QObject::connect(&bridge(), &ExtensionBridge::changed, &bridge(), [this] { ++notifications; });
    }
    void TearDown() override
    {
        ExtensionBridge::resetForTests();
        TestEnvironment::TearDown();
    }
    static ExtensionBridge &bridge() { return ExtensionBridge::instance(); }
    // Waits on both ends: the client can see the handshake as finished before the bridge reports
    // the connection. With another client already connected, the second wait is met at once.
    std::unique_ptr<Client> connectClient()
    {
        auto client = std::make_unique<Client>(goodOrigin);
        EXPECT_TRUE(client->open(*bridge().port()));
        EXPECT_TRUE(waitUntil([&] { return bridge().connected(); }));
        return client;
    }

    // Counts changed signals since SetUp; a test sets it to zero before the step it measures.
    int notifications = 0;
};

// Needs no running bridge, as the function is static. The first case loses blanks, scheme, www,
// port, path, query and fragment and is lowered to example.com, while the next loses its final
// dot. Refused are names with no dot, a digit in the last label, a hyphen at a label's edge or an
// inner blank. The long name has 250 + 4 = 254 characters, above the DNS limits of 253 per name
// and 63 per label.
TEST(ExtensionDomains, Normalisation)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u"  HTTPS://WWW.Example.COM:8443/path?q=1#x "_s, u"example.com"_s},
        {u"news.example.co.uk."_s, u"news.example.co.uk"_s},
        {u"xn--bcher-kva.xn--p1ai"_s, u"xn--bcher-kva.xn--p1ai"_s},
        {u"localhost"_s, std::nullopt},
        {u"example.c0m"_s, std::nullopt},
        {u"-bad.example.com"_s, std::nullopt},
        {u"bad-.example.com"_s, std::nullopt},
        {u"exa mple.com"_s, std::nullopt},
        {QString(250, u'a') + u".com"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ExtensionBridge::normalizeDomain(text), expected) << text.toStdString();
}

TEST_F(ExtensionBridgeTest, RefusesWrongOriginsAndPaths)
{
    // The first origin has the right scheme and the shape of an extension id but the wrong id, so
    // matching the scheme is not enough. The last is an empty origin.
    for (const QString &origin :
        {QString(u"chrome-extension://"_s + QString(32, u'a')), u"https://example.com"_s, QString()}) {
        Client client(origin);
        EXPECT_FALSE(client.open(*bridge().port())) << origin.toStdString();
    }
    // The origin is the accepted one here and the upgrade headers are complete, which leaves the
    // path as the reason for the 403.
    const QByteArray answer = (exchange(*bridge().port(),
        "GET /other HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: "
            + goodOrigin.toLatin1() + "\r\n\r\n"));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 403 Forbidden\r\n"));
    EXPECT_FALSE(bridge().connected());
}

TEST_F(ExtensionBridgeTest, HelloIsWelcomedWithTheAccountAndTheSession)
{
    std::optional<QString> owner;
    // The callback reads owner by reference, so changing the variable between rounds changes the
    // next answer without a reconnect.
    bridge().setOwner([&owner] { return owner; });
    auto client = connectClient();
    // sameAccount has three values: null when nobody is signed in, true when the extension's u1
    // matches the signed-in user, false when it does not.
    const std::pair<std::optional<QString>, Json> cases[]
        = {{std::nullopt, nullptr}, {u"u1"_s, true}, {u"u2"_s, false}};
    for (const auto &[signedIn, same] : cases) {
        owner = signedIn;
        // Cleared each round so that frames 0 and 1 are this hello's answers: the welcome first,
        // then the session state.
        client->frames.clear();
        client->say(Json{{"type", "hello"}, {"userId", "u1"}});
        ASSERT_TRUE(client->waitForFrames(2));
        EXPECT_EQ(client->frames[0], (Json{{"type", "welcome"}, {"sameAccount", same}}));
        EXPECT_EQ(client->frames[1], (Json{{"type", "session"}, {"active", false}}));
    }
}

TEST_F(ExtensionBridgeTest, SessionIsPublishedOnlyWhenItChanges)
{
    awaitOrFail(bridge().setSites({u"a.com"_s, u"b.com"_s}));
    auto first = connectClient();
    auto second = connectClient();
    // Drops whatever setting the sites and connecting two clients signalled, so that the count
    // covers the publishing alone.
    notifications = 0;

    bridge().publishSession(true, 5000, {u"b.com"_s, u"c.com"_s}, false);
    // An exact repeat: it must add neither a frame nor a changed signal.
    bridge().publishSession(true, 5000, {u"b.com"_s, u"c.com"_s}, false);
    // The bridge's own sites come first and the session's extra domains follow, without
    // duplicates: a.com, b.com plus b.com, c.com gives three entries.
    const Json expected{{"type", "session"}, {"active", true}, {"expiresAt", 5000}, {"strict", false},
        {"domains", {"a.com", "b.com", "c.com"}}};
    for (Client *client : {first.get(), second.get()}) {
        ASSERT_TRUE(client->waitForFrames(1));
        EXPECT_EQ(client->frames, QList<Json>{expected});
    }
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(bridge().activeDomains(), (QStringList{u"a.com"_s, u"b.com"_s, u"c.com"_s}));
    EXPECT_EQ(bridge().sessionEndsAt(), 5000);

    // The end time is still passed, but an inactive session has no end and no active domains.
    bridge().publishSession(false, 5000, {}, false);
    ASSERT_TRUE(first->waitForFrames(2));
    EXPECT_TRUE(bridge().activeDomains().isEmpty());
    EXPECT_FALSE(bridge().sessionEndsAt());
}

TEST_F(ExtensionBridgeTest, SitesCannotBeRemovedDuringASession)
{
    awaitOrFail(bridge().setSites({u"www.A.com"_s, u"b.com"_s, u"a.com"_s, u"not a site"_s}));
    EXPECT_EQ(bridge().sites(), (QStringList{u"a.com"_s, u"b.com"_s}));
    bridge().publishSession(true, 9000, {}, true);
    // During the session a.com is missing from the new list but is kept, added after the entries
    // that were sent.
    awaitOrFail(bridge().setSites({u"b.com"_s}));
    EXPECT_EQ(bridge().sites(), (QStringList{u"b.com"_s, u"a.com"_s}));
    EXPECT_EQ(bridge().activeDomains(), (QStringList{u"b.com"_s, u"a.com"_s}));
    // Once the session is over the same call does remove a.com, and the settings store holds the
    // shortened list.
    bridge().publishSession(false, 9000, {}, true);
    awaitOrFail(bridge().setSites({u"b.com"_s}));
    EXPECT_EQ(SettingsStore::instance().getStringList(ExtensionBridge::sitesKey), QStringList{u"b.com"_s});
}

TEST_F(ExtensionBridgeTest, FramesAreCappedAndLoggedSafely)
{
    auto client = connectClient();
    // Builds a valid hello of exactly size characters by padding the user id. The bare frame has
    // 28 characters, so a size of 100 puts 72 letters in front of the closing quote and brace.
    const auto hello = [](qsizetype size) {
        QString frame = u"{\"type\":\"hello\",\"userId\":\"\"}"_s;
        frame.insert(frame.size() - 2, QString(size - frame.size(), u'x'));
        return frame;
    };
    // The frame one character too long goes first. Frames on a connection keep their order, so its
    // answer would come ahead of the other's; exactly two frames show that it was ignored and the
    // connection stayed usable.
    client->socket.sendTextMessage(hello(ExtensionBridge::maxFrameChars + 1));
    client->socket.sendTextMessage(hello(ExtensionBridge::maxFrameChars));
    ASSERT_TRUE(client->waitForFrames(2));
    EXPECT_EQ(client->frames[0]["type"], "welcome");
    EXPECT_EQ(client->frames.size(), 2);

    // The domain is 433 characters long and holds a line break that could start a forged log line.
    client->say(Json{{"type", "blocked"}, {"domain", "evil.test\n[WebsiteBlocker] forged" + std::string(400, 'y')}});
    ASSERT_TRUE(waitUntil([&] { return loggedStartingWith(u"[ExtensionBridge] blocked in the browser: "_s); }));
    const QString line = logLines().last();
    EXPECT_FALSE(line.contains(u'\n'));
    EXPECT_TRUE(line.startsWith(u"[ExtensionBridge] blocked in the browser: evil.test[WebsiteBlocker] forged"_s));
    // The log prefix has 42 characters, which leaves at most 256 for the text that came from the
    // browser.
    EXPECT_LE(line.size(), 42 + 256);
}

TEST_F(ExtensionBridgeTest, AMessageOverTheLimitIsRefusedFromItsHeader)
{
    QTcpSocket raw;
    QByteArray received;
    QObject::connect(&raw, &QTcpSocket::readyRead, &raw, [&] { received += raw.readAll(); });
    raw.connectToHost(QHostAddress::LocalHost, *bridge().port());
    raw.write("GET /stellwick HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: "
        + goodOrigin.toLatin1() + "\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return received.contains("\r\n\r\n"); }, std::chrono::seconds(5)));
    ASSERT_TRUE(received.startsWith("HTTP/1.1 101"));
    // Drops the handshake answer so that the first byte received next is the start of a frame.
    received.clear();

    // A masked text frame that announces 64 MiB and brings a few bytes: the bridge answers before
    // the rest could arrive, with "message too big".
    QByteArray frame("\x81\xFF", 2);
    // Room for the 64-bit length, which the length code 127 in the second header byte announces.
    frame += QByteArray(8, '\0');
    qToBigEndian<quint64>(quint64(64) << 20, frame.data() + 2);
    frame += QByteArray(4, '\0') + "{\"type\":\"hello\"";
    raw.write(frame);
    // Two header bytes and a two-byte status code. Frames from a server carry no mask, so the code
    // starts at offset 2.
    ASSERT_TRUE(waitUntil([&] { return received.size() >= 4; }, std::chrono::seconds(5)));
    EXPECT_EQ(quint8(received[0]), 0x88); // a close frame
    EXPECT_EQ(qFromBigEndian<quint16>(received.constData() + 2), 1009);
    EXPECT_TRUE(waitUntil([] { return !bridge().connected(); }));
}

TEST_F(ExtensionBridgeTest, ClosedConnectionsAreFreed)
{
    // findChildren searches the whole object tree, so sockets owned by inner objects of the bridge
    // count too.
    const auto liveSockets
        = [] { return bridge().findChildren<QWebSocket *>().size() + bridge().findChildren<QTcpSocket *>().size(); };
    const qsizetype before = liveSockets();
    qsizetype most = before;
    // 1,000 connections, twenty at a time, then refused upgrades.
    for (int round = 0; round < 50; ++round) {
        std::vector<std::unique_ptr<QWebSocket>> clients;
        for (int i = 0; i < 20; ++i) {
            auto &client = clients.emplace_back(std::make_unique<QWebSocket>(goodOrigin));
            client->open(QUrl(u"ws://127.0.0.1:%1/stellwick"_s.arg(*bridge().port())));
        }
        const auto all = [&](QAbstractSocket::SocketState state) {
            return std::ranges::all_of(clients, [state](const auto &client) { return client->state() == state; });
        };
        ASSERT_TRUE(waitUntil([&] { return all(QAbstractSocket::ConnectedState); })) << "round " << round;
        most = std::max(most, liveSockets());
        // Half end with the closing handshake, half drop the connection.
        for (std::size_t i = 0; i < clients.size(); ++i)
            i % 2 ? clients[i]->close() : clients[i]->abort();
        ASSERT_TRUE(waitUntil([&] { return all(QAbstractSocket::UnconnectedState); })) << "round " << round;
    }
    // Upgrades the WebSocket server turns down after the gate let them through.
    for (int i = 0; i < 20; ++i) {
        const QByteArray answer = exchange(*bridge().port(),
            "GET /stellwick HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 99\r\nOrigin: "
                + goodOrigin.toLatin1() + "\r\n\r\n");
        ASSERT_FALSE(answer.startsWith("HTTP/1.1 101")) << answer.toStdString();
    }
    // Shows that the count really sees open connections; without it the final comparison could
    // pass with a counter that never moves.
    EXPECT_GE(most, before + 20);
    // The clients' states say nothing about the bridge's own sockets, which may be deleted later,
    // hence a wait and not a plain comparison.
    EXPECT_TRUE(waitUntil([&] { return liveSockets() == before; })) << liveSockets() << " live";
}

// The user id from the first client's hello belongs to the bridge, not to that socket. It outlives
// the first client because the second, which never says hello, is still open, and it goes with the
// last connection.
TEST_F(ExtensionBridgeTest, UserIdLivesWhileASocketIsOpen)
{
    bridge().setOwner([] { return std::optional(u"u1"_s); });
    auto first = connectClient();
    auto second = connectClient();
    first->say(Json{{"type", "hello"}, {"userId", "u1"}});
    ASSERT_TRUE(first->waitForFrames(2));
    first->socket.close();
    ASSERT_TRUE(waitUntil([] { return bridge().sameAccount().has_value(); }));
    EXPECT_EQ(bridge().sameAccount(), true);
    second->socket.close();
    ASSERT_TRUE(waitUntil([] { return !bridge().connected(); }));
    EXPECT_FALSE(bridge().sameAccount());
}

TEST_F(ExtensionBridgeTest, StoredListIsLoadedAtStart)
{
    // Written straight to the store, so only start() can bring it into the bridge. A stored empty
    // list is a choice and must not be replaced by the defaults, which show until the list is
    // loaded.
    awaitOrFail(SettingsStore::instance().setStringList(ExtensionBridge::sitesKey, {}));
    ExtensionBridge::resetForTests();
    EXPECT_EQ(bridge().sites(), ExtensionBridge::defaultSites);
    awaitOrFail(bridge().start());
    EXPECT_TRUE(bridge().sites().isEmpty());
}

} // namespace
