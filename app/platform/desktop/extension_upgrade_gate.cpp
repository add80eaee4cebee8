/*
 * Holds a fresh TCP connection until its HTTP request head is complete, then passes the socket on
 * or answers 403. inspect() runs once from the constructor and again on readyRead until the blank
 * line that ends the head appears, with a single-shot timer limiting the wait. The gate owns the
 * socket during that time and ends itself with deleteLater().
 */
#include "platform/desktop/extension_upgrade_gate.h"

#include <QRegularExpression>

namespace {

const QByteArray upgradeHeadEnd = QByteArrayLiteral("\r\n\r\n");
constexpr int headTimeoutMs = 10'000;

std::optional<QString> upgradeHeaderValue(const QStringList &lines, QStringView name)
{
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon >= 0 && QStringView(line).left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

ExtensionUpgradeGate::ExtensionUpgradeGate(
    QTcpSocket *socket, QString allowedExtensionId, Accept accept, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_allowedId(std::move(allowedExtensionId))
    , m_accept(std::move(accept))
{
    socket->setParent(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_socket->abort();
        deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, &ExtensionUpgradeGate::inspect);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_timer.start(headTimeoutMs);
    // Bytes may have arrived before readyRead was connected. With a complete head already there,
    // the accept callback runs inside this constructor.
    inspect();
}

bool ExtensionUpgradeGate::originAllowed(const std::optional<QString> &origin, const QString &allowedExtensionId)
{
    static const QRegularExpression pattern(QStringLiteral("^chrome-extension://([a-p]{32})$"));
    if (!origin)
        return false;
    const QRegularExpressionMatch match = pattern.match(*origin);
    return match.hasMatch() && match.captured(1) == allowedExtensionId;
}

bool ExtensionUpgradeGate::requestAllowed(const QByteArray &head, const QString &allowedExtensionId)
{
    const QStringList lines = QString::fromLatin1(head).split(QStringLiteral("\r\n"));
    const QStringList parts = lines.first().split(u' ');
    if (parts.size() < 3 || parts[0] != u"GET" || parts[1] != u"/stellwick")
        return false;
    const QStringList headers = lines.mid(1);
    const QString upgrade = upgradeHeaderValue(headers, u"upgrade").value_or(QString());
    // Connection may be a list such as "keep-alive, Upgrade", hence the search within it where
    // Upgrade has to match whole.
    const QString connection = upgradeHeaderValue(headers, u"connection").value_or(QString());
    if (upgrade.compare(u"websocket", Qt::CaseInsensitive) != 0
        || !connection.contains(QStringLiteral("upgrade"), Qt::CaseInsensitive)
        || !upgradeHeaderValue(headers, u"sec-websocket-key"))
        return false;
    return originAllowed(upgradeHeaderValue(headers, u"origin"), allowedExtensionId);
}

void ExtensionUpgradeGate::inspect()
{
    // Leaves room for a head of 16,384 bytes plus its four-byte terminator.
    const QByteArray seen = m_socket->peek(maxHeadBytes + upgradeHeadEnd.size());
    const qsizetype end = seen.indexOf(upgradeHeadEnd);
    if (end < 0) {
        if (seen.size() > maxHeadBytes)
            refuse();
        return;
    }
    m_timer.stop();
    // From here on, later data or a disconnect must no longer reach this gate.
    disconnect(m_socket, nullptr, this, nullptr);
    if (!requestAllowed(seen.left(end), m_allowedId)) {
        refuse();
        return;
    }
    QTcpSocket *socket = m_socket;
    // Without this, deleting the gate would delete the accepted socket as its child.
    socket->setParent(nullptr);
    m_accept(socket);
    deleteLater();
}

void ExtensionUpgradeGate::refuse()
{
    m_timer.stop();
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->write(QByteArrayLiteral("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    // Connected anew because the call above removed the constructor's connection.
    // disconnectFromHost() first lets the pending reply go out.
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_socket->disconnectFromHost();
    // A socket that is already closed emits no further disconnected signal to trigger the
    // deletion.
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}
