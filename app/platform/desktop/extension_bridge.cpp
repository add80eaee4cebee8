/*
 * Serves the session state to browser clients over a loopback WebSocket and keeps the user's site
 * list in the settings. start() opens the port, and a TCP connection has to pass
 * ExtensionUpgradeGate before the WebSocket server gets it; accept() then ties the socket to
 * read() and drop(). publishSession() and, during a session, setSites() rewrite m_lastSession,
 * which is broadcast, sent in reply to a hello and read by the active-session getters. The domains
 * in those frames are the user's sites followed by the program sites not already among them.
 */
#include "platform/desktop/extension_bridge.h"

#include "debug_log.h"
#include "platform/desktop/extension_upgrade_gate.h"
#include "storage/settings_store.h"

#include <exception>
#include <memory>
#include <QRegularExpression>
#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// The bridge is built on first use. References obtained from instance() dangle once
// resetForTests() replaces the object.
std::unique_ptr<ExtensionBridge> &bridgeHolder()
{
    static std::unique_ptr<ExtensionBridge> bridge;
    return bridge;
}

constexpr qsizetype maxLoggedChars = 256;

// Text from the extension is outside input: no control characters and a bounded length in the log.
QString loggable(const QString &text)
{
    QString clean;
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            clean.append(c);
        if (clean.size() >= maxLoggedChars)
            break;
    }
    return clean;
}

// It has no expiresAt, strict or domains, so the first publishSession() always differs from it and
// is broadcast, even for an inactive session.
Json initialSession()
{
    return Json{{"type", "session"}, {"active", false}};
}

} // namespace

const QStringList ExtensionBridge::defaultSites{QStringLiteral("instagram.com"), QStringLiteral("youtube.com"),
    QStringLiteral("facebook.com"), QStringLiteral("reddit.com")};

ExtensionBridge &ExtensionBridge::instance()
{
    if (!bridgeHolder())
        bridgeHolder().reset(new ExtensionBridge());
    return *bridgeHolder();
}

void ExtensionBridge::resetForTests()
{
    bridgeHolder().reset(new ExtensionBridge());
}

ExtensionBridge::ExtensionBridge()
    : m_lastSession(initialSession())
{ }

ExtensionBridge::~ExtensionBridge() = default;

std::optional<QString> ExtensionBridge::normalizeDomain(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.-]*://"));
    static const QRegularExpression port(QStringLiteral(":\\d+$"));
    static const QRegularExpression label(QStringLiteral("^(?!-)[a-z0-9-]{1,63}(?<!-)$"));
    static const QRegularExpression topLevel(QStringLiteral("^[a-z]{2,63}$"));

    QString name = text.trimmed().toLower();
    if (name.isEmpty())
        return std::nullopt;
    name.remove(scheme);
    // The path has to go before the port, because the port pattern matches only at the end of the
    // text.
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (cut >= 0)
        name.truncate(cut);
    name.remove(port);
    if (name.startsWith(u"www."))
        name.remove(0, 4);
    // A fully qualified "example.com." would otherwise split into an empty last label and be
    // rejected.
    if (name.endsWith(u'.'))
        name.chop(1);
    // 253 characters is the longest host name DNS allows in text form.
    if (name.size() > 253)
        return std::nullopt;
    // Single names such as "localhost" are turned down here.
    const QStringList labels = name.split(u'.');
    if (labels.size() < 2)
        return std::nullopt;
    for (const QString &part : labels) {
        if (!label.match(part).hasMatch())
            return std::nullopt;
    }
    // Requiring letters in the last label rejects IPv4 addresses such as 192.168.0.1. Punycode
    // labels may contain digits and hyphens, so they are let through by prefix.
    if (!topLevel.match(labels.last()).hasMatch() && !labels.last().startsWith(u"xn--"))
        return std::nullopt;
    return name;
}

QCoro::Task<void> ExtensionBridge::start()
{
    // Does nothing once a listener exists. After a run that found no free port m_listener is still
    // null, so another call tries again.
    if (m_listener)
        co_return;
    // With nothing stored, m_sites keeps defaultSites.
    if (const std::optional<QStringList> stored = SettingsStore::instance().getStringList(sitesKey))
        m_sites = *stored;
    // Takes the first free port from 47615 to 47619 and binds it to the loopback address only.
    for (quint16 candidate = firstPort; candidate <= lastPort; ++candidate) {
        auto *listener = new QTcpServer(this);
        if (listener->listen(QHostAddress::LocalHost, candidate)) {
            m_listener = listener;
            break;
        }
        delete listener;
    }
    if (!m_listener) {
        debugLog(QStringLiteral("[ExtensionBridge] no free port"));
        co_return;
    }
    // This server never listens itself; it gets its connections through handleConnection() below.
    m_webSockets = new QWebSocketServer(QStringLiteral("Stellwick"), QWebSocketServer::NonSecureMode, this);
    connect(m_webSockets, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket *socket = m_webSockets->nextPendingConnection())
            accept(socket);
    });
    connect(m_webSockets, &QWebSocketServer::serverError, this,
        [this] { debugLog(QStringLiteral("[ExtensionBridge] ") + m_webSockets->errorString()); });
    connect(m_listener, &QTcpServer::acceptError, this,
        [this] { debugLog(QStringLiteral("[ExtensionBridge] ") + m_listener->errorString()); });
    connect(m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_listener->nextPendingConnection()) {
            // The gate takes the socket as its child and deletes itself when done. Having
            // m_listener as parent cleans up gates still waiting when the bridge goes away.
            new ExtensionUpgradeGate(
                socket, allowedExtensionId,
                [this](QTcpSocket *accepted) {
                    // The WebSocket does not take the connection over: it stays ours to delete.
                    accepted->setParent(m_listener);
                    m_webSockets->handleConnection(accepted);
                },
                m_listener);
        }
    });
}

std::optional<quint16> ExtensionBridge::port() const
{
    if (!m_listener)
        return std::nullopt;
    return m_listener->serverPort();
}

void ExtensionBridge::setOwner(std::function<std::optional<QString>()> owner)
{
    m_owner = std::move(owner);
}

bool ExtensionBridge::isActive() const
{
    return json::readBool(m_lastSession, "active");
}

QStringList ExtensionBridge::activeDomains() const
{
    return isActive() ? json::readStringList(m_lastSession, "domains") : QStringList();
}

std::optional<qint64> ExtensionBridge::sessionEndsAt() const
{
    return isActive() ? json::readOptInt(m_lastSession, "expiresAt") : std::nullopt;
}

QStringList ExtensionBridge::programSites() const
{
    return isActive() ? m_programSites : QStringList();
}

// nullopt means the answer is unknown: no client is connected, no owner callback is set, no user
// id was reported, or the callback names no owner.
std::optional<bool> ExtensionBridge::sameAccount() const
{
    if (m_sockets.isEmpty() || !m_owner || !m_userId)
        return std::nullopt;
    const std::optional<QString> owner = m_owner();
    if (!owner)
        return std::nullopt;
    return *owner == *m_userId;
}

QStringList ExtensionBridge::domainsWith(const QStringList &programSites) const
{
    QStringList domains = m_sites;
    for (const QString &site : programSites) {
        if (!m_sites.contains(site))
            domains.append(site);
    }
    return domains;
}

Json ExtensionBridge::sessionFrame(bool active, qint64 endMs, bool strict) const
{
    return Json{{"type", "session"}, {"active", active}, {"expiresAt", endMs}, {"strict", strict},
        {"domains", json::fromStringList(domainsWith(m_programSites))}};
}

void ExtensionBridge::publishSession(bool active, qint64 endMs, QStringList programSites, bool strict)
{
    // Stored first because sessionFrame() builds the domains from m_programSites.
    m_programSites = std::move(programSites);
    const Json frame = sessionFrame(active, endMs, strict);
    // A key absent from the old frame reads as null and so counts as a change. Comparing domains
    // as well lets a change of program sites alone reach the clients.
    const bool same = m_lastSession.value("active", Json()) == frame["active"]
        && m_lastSession.value("expiresAt", Json()) == frame["expiresAt"]
        && m_lastSession.value("strict", Json()) == frame["strict"]
        && m_lastSession.value("domains", Json()) == frame["domains"];
    if (same)
        return;
    m_lastSession = frame;
    broadcast(frame);
    notifyListeners();
}

QCoro::Task<void> ExtensionBridge::setSites(QStringList sites)
{
    QStringList next;
    for (const QString &entry : sites) {
        const std::optional<QString> domain = normalizeDomain(entry);
        if (domain && !next.contains(*domain))
            next.append(*domain);
    }
    // Sites cannot be removed while a session runs.
    if (isActive()) {
        for (const QString &old : m_sites) {
            if (!next.contains(old))
                next.append(old);
        }
    }
    // Set before the wait, so sites() shows the new list at once while clients hear of it only
    // after the write.
    m_sites = next;
    auto writing = SettingsStore::instance().setStringList(sitesKey, next);
    co_await std::move(writing);
    // Checked again because the session may have started or ended during the write. Only the
    // domains are replaced, so the current end time and strictness stay.
    if (isActive()) {
        Json frame = m_lastSession;
        frame["domains"] = json::fromStringList(domainsWith(m_programSites));
        m_lastSession = frame;
        broadcast(frame);
    }
    notifyListeners();
}

void ExtensionBridge::accept(QWebSocket *socket)
{
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(maxMessageBytes);
    m_sockets.append(socket);
    connect(
        socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) { read(socket, text); });
    // A failing socket can report both an error and a disconnect; drop() copes with being called
    // twice.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(
        socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket] { drop(socket); });
    notifyListeners();
}

void ExtensionBridge::read(QWebSocket *socket, const QString &text)
{
    // Oversized, malformed or unknown frames are ignored and the connection stays open.
    if (text.size() > maxFrameChars)
        return;
    const std::optional<Json> frame = json::parse(text);
    if (!frame || !frame->is_object())
        return;
    const QString type = json::readString(*frame, "type");
    if (type == u"hello") {
        // A missing userId counts as null and clears the stored one. Any other non-string value
        // discards the whole hello, so no welcome follows.
        const Json userId = frame->value("userId", Json());
        if (!userId.is_null() && !userId.is_string())
            return;
        // One id is shared by all sockets, so the latest hello decides what sameAccount()
        // compares.
        m_userId = userId.is_string() ? std::optional(json::qstr(userId.get<std::string>())) : std::nullopt;
        const std::optional<bool> same = sameAccount();
        send(socket, Json{{"type", "welcome"}, {"sameAccount", same ? Json(*same) : Json()}});
        send(socket, m_lastSession);
        notifyListeners();
    } else if (type == u"blocked") {
        debugLog(QStringLiteral("[ExtensionBridge] blocked in the browser: ")
            + loggable(json::readString(*frame, "domain")));
    }
}

void ExtensionBridge::drop(QWebSocket *socket)
{
    // The second call for a socket ends here, before it could notify listeners again.
    if (!m_sockets.removeOne(socket))
        return;
    // Deletion is deferred because this runs inside one of the socket's own signals.
    socket->deleteLater();
    if (m_sockets.isEmpty())
        m_userId.reset();
    notifyListeners();
}

void ExtensionBridge::send(QWebSocket *socket, const Json &frame) const
{
    try {
        socket->sendTextMessage(json::dump(frame));
    } catch (const std::exception &) {
        // A frame that cannot be encoded is not sent.
    }
}

void ExtensionBridge::broadcast(const Json &frame) const
{
    // Iterating over a copy keeps the loop valid if a send leads to drop() changing m_sockets.
    const QList<QWebSocket *> sockets = m_sockets;
    for (QWebSocket *socket : sockets)
        send(socket, frame);
}
