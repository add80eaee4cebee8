#pragma once

#include "change_notifier.h"
#include "json.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

class QTcpServer;
class QWebSocket;
class QWebSocketServer;

#ifndef STELLWICK_EXTENSION_ID
#define STELLWICK_EXTENSION_ID "kpfgmeikbdcnahmjoelbnkifpgjcahmd"
#endif

// Keeps the user's blocked websites and tells the companion browser extension, over a loopback
// WebSocket, whether a session runs, until when, how strict, and which domains it blocks. Its
// active domains are also what the website blocker blocks.
class ExtensionBridge final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExtensionBridge)

public:
    static inline const QString sitesKey = QStringLiteral("win_blocked_sites_v1");
    static inline const QString allowedExtensionId = QStringLiteral(STELLWICK_EXTENSION_ID);
    static constexpr quint16 firstPort = 47615;
    static constexpr quint16 lastPort = 47619;
    static constexpr qsizetype maxFrameChars = 16'384;
    // What Qt may hold of one incoming message: UTF-8 takes at most three bytes for each UTF-16
    // character, so a message within the character rule always fits, and a larger one is refused
    // from its frame header instead of being held whole first.
    static constexpr quint64 maxMessageBytes = 3 * quint64(maxFrameChars);
    static const QStringList defaultSites;

    static ExtensionBridge &instance();
    static void resetForTests();

    static std::optional<QString> normalizeDomain(const QString &text);

    QCoro::Task<void> start();
    void publishSession(bool active, qint64 endMs, QStringList programSites, bool strict);
    QCoro::Task<void> setSites(QStringList sites);

    QStringList sites() const { return m_sites; }
    QStringList activeDomains() const;
    std::optional<qint64> sessionEndsAt() const;
    QStringList programSites() const;
    bool connected() const { return !m_sockets.isEmpty(); }
    std::optional<bool> sameAccount() const;
    std::optional<quint16> port() const;
    Json lastSession() const { return m_lastSession; }

    void setOwner(std::function<std::optional<QString>()> owner);

    ~ExtensionBridge() override;

private:
    ExtensionBridge();

    bool isActive() const;
    Json sessionFrame(bool active, qint64 endMs, bool strict) const;
    QStringList domainsWith(const QStringList &programSites) const;
    void accept(QWebSocket *socket);
    void read(QWebSocket *socket, const QString &text);
    void drop(QWebSocket *socket);
    void send(QWebSocket *socket, const Json &frame) const;
    void broadcast(const Json &frame) const;

    QStringList m_sites = defaultSites;
    QStringList m_programSites;
    Json m_lastSession;
    QList<QWebSocket *> m_sockets;
    QTcpServer *m_listener = nullptr;
    QWebSocketServer *m_webSockets = nullptr;
    std::function<std::optional<QString>()> m_owner;
    std::optional<QString> m_userId;
};
