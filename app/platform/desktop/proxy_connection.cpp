/*
 * Handles one client connection of the loopback proxy from its first byte to its close. readHead
 * collects bytes until the head is complete, then handle picks the script, a CONNECT or a plain
 * request. Both kinds of request reduce the host with canonicalHost before asking the blocker, so
 * the name checked is the name connected to. A request ends in reply or in openTunnel, and an open
 * tunnel relays bytes without parsing them. The signal handlers change with the phase: those of
 * the head phase are dropped before the request is handled, and the relay's are attached once the
 * upstream connects.
 */
#include "platform/desktop/proxy_connection.h"

#include "debug_log.h"
#include "platform/desktop/blocked_page.h"
#include "platform/desktop/website_blocker.h"

#include <exception>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QByteArray headEnd = QByteArrayLiteral("\r\n\r\n");
constexpr quint16 httpsPort = 443;
constexpr quint16 httpPort = 80;

QString reasonFor(int code)
{
    switch (code) {
    case 200:
        return QStringLiteral("OK");
    case 400:
        return QStringLiteral("Bad Request");
    case 403:
        return QStringLiteral("Forbidden");
    case 502:
        return QStringLiteral("Bad Gateway");
    default:
        return QStringLiteral("Error");
    }
}

// The trimmed, lower-cased value of the first header with this name.
std::optional<QString> headerValue(const QStringList &headers, QStringView name)
{
    // A line without a colon is skipped. The name is compared without regard to case, and the
    // value keeps any further colons, so "Host: LOCALHOST:47620" gives "localhost:47620".
    for (const QString &line : headers) {
        const qsizetype colon = line.indexOf(u':');
        if (colon >= 0 && QStringView(line).left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed().toLower();
    }
    return std::nullopt;
}

// The one name a host is matched and reached by. Qt maps a name before it looks it up (a soft
// hyphen dropped, "ª" read as "a"), so a name is matched in that mapped, lower-case ASCII form,
// without a trailing dot; an address in its standard text, as Qt reads it. None when the host has
// no such form.
std::optional<QString> canonicalHost(const QString &host)
{
    QHostAddress address;
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        if (!address.setAddress(host.mid(1, host.size() - 2)) || address.protocol() != QAbstractSocket::IPv6Protocol)
            return std::nullopt;
        return address.toString();
    }
    if (address.setAddress(host))
        return address.toString();
    // toAce returns an empty result for a name it cannot map, which ends as none below, as does a
    // name that is just a dot.
    QString name = QString::fromLatin1(QUrl::toAce(host)).toLower();
    if (name.endsWith(u'.'))
        name.chop(1);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

ProxyConnection::ProxyConnection(QTcpSocket *client, WebsiteBlocker &blocker, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_blocker(blocker)
{
    // The socket now lives and dies with this object instead of with the server that accepted it.
    client->setParent(this);
    m_headTimer.setSingleShot(true);
    connect(&m_headTimer, &QTimer::timeout, this, &ProxyConnection::destroy);
    connect(client, &QTcpSocket::readyRead, this, &ProxyConnection::readHead);
    connect(client, &QTcpSocket::disconnected, this, &ProxyConnection::destroy);
    connect(client, &QTcpSocket::errorOccurred, this, &ProxyConnection::destroy);
    // One limit for the whole head: later reads do not restart it, so a client that sends a byte
    // now and then is still dropped on time.
    m_headTimer.start(blocker.headerTimeout());
    // Bytes may have arrived before readyRead was connected, and they would not be announced
    // again.
    readHead();
}

void ProxyConnection::readHead()
{
    // The head may come in pieces, so they are gathered until the blank line shows up. The size
    // limit applies while that line is still missing.
    m_buffer += m_client->readAll();
    const qsizetype end = m_buffer.indexOf(headEnd);
    if (end < 0) {
        if (m_buffer.size() > maxHeadBytes)
            destroy();
        return;
    }
    m_headTimer.stop();
    // Drops all head-phase handlers. Otherwise later bytes would be read as another head, and a
    // disconnect would destroy this object while a reply is being sent. Bytes arriving from here
    // on stay in the socket until onUpstreamConnected passes them on.
    disconnect(m_client, nullptr, this, nullptr);
    // Latin-1 maps each byte to one character, so toLatin1 in handlePlain gives back the same
    // header bytes.
    const QString head = QString::fromLatin1(m_buffer.left(end));
    const QByteArray rest = m_buffer.mid(end + headEnd.size());
    m_buffer.clear();
    // An exception must not travel on into Qt's signal delivery, so a failed request is logged and
    // its connection dropped.
    try {
        handle(head, rest);
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[WebsiteBlocker] request: ") + QString::fromUtf8(error.what()));
        destroy();
    }
}

void ProxyConnection::handle(const QString &head, const QByteArray &rest)
{
    const QStringList lines = head.split(QStringLiteral("\r\n"));
    const QStringList parts = lines.first().split(u' ');
    if (parts.size() < 3) {
        reply(400, QByteArrayLiteral("Bad request"));
        return;
    }
    const QString method = parts[0].toUpper();
    const QString &target = parts[1];
    const QStringList headers = lines.mid(1);
    if (method == u"GET" && target.startsWith(u"/stellwick.pac"))
        servePac(headers);
    else if (method == u"CONNECT")
        handleConnect(target, rest);
    else
        handlePlain(method, target, headers, rest);
}

void ProxyConnection::servePac(const QStringList &headers)
{
    const QString port = QString::number(m_blocker.port().value_or(0));
    // A missing Host header is none, which differs from both names below and so gets the 403 as
    // well.
    const std::optional<QString> host = headerValue(headers, u"host");
    // Only the loopback name: a web page that resolves its own name to 127.0.0.1 cannot read it.
    if (host != QStringLiteral("127.0.0.1:") + port && host != QStringLiteral("localhost:") + port) {
        reply(403, QByteArrayLiteral("Forbidden"));
        return;
    }
    reply(200, m_blocker.pacScript().toUtf8(), QStringLiteral("application/x-ns-proxy-autoconfig"));
}

void ProxyConnection::handleConnect(const QString &target, const QByteArray &rest)
{
    QString given = target;
    quint16 port = httpsPort;
    // The last colon separates the port, so "[::1]:8443" splits into "[::1]" and 8443. A port that
    // is not a number from 0 to 65535 falls back to 443.
    const qsizetype colon = target.lastIndexOf(u':');
    if (colon > 0) {
        given = target.left(colon);
        bool isNumber = false;
        const quint16 number = target.mid(colon + 1).toUShort(&isNumber);
        port = isNumber ? number : httpsPort;
    }
    const std::optional<QString> host = canonicalHost(given);
    if (!host) {
        reply(400, QByteArrayLiteral("Bad request"));
        return;
    }
    if (const std::optional<QString> domain = m_blocker.blockedSiteFor(*host)) {
        m_blocker.reportBlocked(*domain);
        reply(403, QByteArrayLiteral("Blocked by Stellwick during your vorez session."));
        return;
    }
    // Bytes the client sent right after its CONNECT (an eager TLS hello) belong to the tunnel.
    openTunnel(*host, port, rest, true);
}

void ProxyConnection::handlePlain(
    const QString &method, const QString &target, const QStringList &headers, const QByteArray &rest)
{
    // A proxy client sends the full address. A bare path such as "/index.html" has neither scheme
    // nor host and gets a 400.
    const QUrl url(target);
    const std::optional<QString> host = url.isValid() ? canonicalHost(url.host()) : std::nullopt;
    if (!host || url.scheme().isEmpty()) {
        reply(400, QByteArrayLiteral("Bad request"));
        return;
    }
    if (const std::optional<QString> domain = m_blocker.blockedSiteFor(*host)) {
        m_blocker.reportBlocked(*domain);
        reply(403, blockedPage(*domain), QStringLiteral("text/html; charset=utf-8"));
        return;
    }
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/");
    if (url.hasQuery())
        path += u'?' + url.query(QUrl::FullyEncoded);
    // These headers concern the link between client and proxy, so they are taken out and replaced
    // by a single Connection line.
    static const QRegularExpression hopByHop(
        QStringLiteral("^(proxy-connection|connection|keep-alive):"), QRegularExpression::CaseInsensitiveOption);
    QStringList lines{method + u' ' + path + QStringLiteral(" HTTP/1.1")};
    for (const QString &line : headers) {
        if (!hopByHop.match(line).hasMatch())
            lines.append(line);
    }
    // Asks the server to close after one response, because once the tunnel is open no further
    // request head is looked at here.
    lines.append(QStringLiteral("Connection: close"));
    const QByteArray request = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")).toLatin1();
    // Body bytes that came along with the head follow the rebuilt request, and the rest of the
    // body is relayed once the tunnel is open.
    openTunnel(*host, quint16(url.port(httpPort)), request + rest, false);
}

void ProxyConnection::reply(int code, const QByteArray &body, const QString &type)
{
    const QString head = QStringLiteral("HTTP/1.1 ") + QString::number(code) + u' ' + reasonFor(code)
        + QStringLiteral("\r\nContent-Type: ") + (type.isEmpty() ? QStringLiteral("text/plain; charset=utf-8") : type)
        + QStringLiteral("\r\nContent-Length: ") + QString::number(body.size())
        + QStringLiteral("\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
    // Content-Length counts the bytes of the body, not characters. disconnectFromHost still sends
    // what is waiting to be written before it closes, where abort would throw it away.
    m_client->write(head.toLatin1() + body);
    connect(m_client, &QTcpSocket::disconnected, this, &ProxyConnection::finishWhenClosed);
    m_client->disconnectFromHost();
    // If the client is already closed, no disconnected signal will follow, so the state is checked
    // here too.
    finishWhenClosed();
}

void ProxyConnection::openTunnel(const QString &host, quint16 port, QByteArray first, bool isConnect)
{
    m_upstream = new QTcpSocket(this);
    // The first bytes wait in the handler until the upstream is connected. For a CONNECT they are
    // what followed its head, for a plain request the rebuilt request itself.
    connect(m_upstream, &QTcpSocket::connected, this,
        [this, first = std::move(first), isConnect] { onUpstreamConnected(first, isConnect); });
    connect(m_upstream, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (!m_tunnelOpen)
            reply(502, QByteArrayLiteral("Bad gateway"));
    });
    // The head-phase handlers are gone by now, so a client that leaves while the upstream is still
    // connecting has to be noticed here.
    connect(m_client, &QTcpSocket::disconnected, this, [this] {
        if (!m_tunnelOpen)
            destroy();
    });
    m_upstream->connectToHost(host, port);
}

void ProxyConnection::onUpstreamConnected(const QByteArray &first, bool isConnect)
{
    // Set first: the handlers from openTunnel stay connected, and this flag turns them off. A
    // later upstream error must not put a 502 into relayed data.
    m_tunnelOpen = true;
    // Written before the upstream's readyRead is connected, so the client sees the 200 ahead of
    // any tunnel data. A plain request gets no such line, as the server's own response follows.
    if (isConnect)
        m_client->write(QByteArrayLiteral("HTTP/1.1 200 Connection established\r\n\r\n"));
    if (!first.isEmpty())
        m_upstream->write(first);
    connect(m_client, &QTcpSocket::readyRead, this, [this] { m_upstream->write(m_client->readAll()); });
    connect(m_upstream, &QTcpSocket::readyRead, this, [this] { m_client->write(m_upstream->readAll()); });
    connect(m_client, &QTcpSocket::disconnected, this, [this] { endOf(m_client, m_upstream); });
    connect(m_upstream, &QTcpSocket::disconnected, this, [this] { endOf(m_upstream, m_client); });
    // A remote close is an end of stream, handled above once its last bytes are passed on.
    connect(m_client, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            m_client->abort();
    });
    connect(m_upstream, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            m_upstream->abort();
    });
    // Bytes that came while no readyRead handler was attached raise no new signal. They are sent
    // after the first bytes, which keeps the client's order.
    if (m_client->bytesAvailable() > 0)
        m_upstream->write(m_client->readAll());
}

void ProxyConnection::endOf(QTcpSocket *side, QTcpSocket *other)
{
    // What the closing side sent last still reaches the other before it is closed.
    if (side->bytesAvailable() > 0 && other->state() == QAbstractSocket::ConnectedState)
        other->write(side->readAll());
    // Lets queued writes go out before closing. The other side's own disconnected signal then
    // calls endOf with the roles swapped, and finishWhenClosed finds both closed.
    other->disconnectFromHost();
    finishWhenClosed();
}

// Ends the connection at once and discards unsent data. An abort can emit disconnected and so
// re-enter this method; the sockets are then already closed and a repeated deleteLater has no
// further effect. Deletion is deferred because the call usually comes from a signal of a socket
// this object owns.
void ProxyConnection::destroy()
{
    m_headTimer.stop();
    if (m_upstream)
        m_upstream->abort();
    if (m_client)
        m_client->abort();
    deleteLater();
}

void ProxyConnection::finishWhenClosed()
{
    const bool clientClosed = m_client->state() == QAbstractSocket::UnconnectedState;
    // An upstream that was never created counts as closed, as after serving the script or a
    // refusal.
    const bool upstreamClosed = !m_upstream || m_upstream->state() == QAbstractSocket::UnconnectedState;
    if (clientClosed && upstreamClosed)
        deleteLater();
}
