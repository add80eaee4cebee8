/*
 * Speaks a line protocol over a local socket: tab-separated fields go out, and a status with an
 * optional text comes back. Everything after connectTo() goes through send(), which blocks for its
 * answer, so one command is under way at a time. The waits repeat "find", and the action methods
 * send their command even if the wait ran out, so the caller gets the driver's own answer.
 */
#include "ui_driver_client.h"

#include "await.h"

#include <QThread>

using namespace std::chrono_literals;

bool UiDriverClient::connectTo(const QString &socketPath, std::chrono::milliseconds deadline)
{
    return waitUntil(
        [&] {
            m_socket.connectToServer(socketPath);
            if (m_socket.waitForConnected(1000))
                return true;
            // Returns the socket to its unconnected state, which the next connectToServer() needs.
            m_socket.abort();
            QThread::msleep(100);
            return false;
        },
        deadline);
}

UiDriverClient::Answer UiDriverClient::send(const QStringList &fields)
{
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return {false, QStringLiteral("the driver is not connected")};
    m_socket.write(fields.join(u'\t').toUtf8() + '\n');
    m_socket.flush();
    // An answer may arrive in pieces; the 15 s apply to each wait for more data, not to the whole
    // line.
    while (!m_socket.canReadLine()) {
        if (!m_socket.waitForReadyRead(15000))
            return {false, QStringLiteral("no answer from the driver: ") + m_socket.errorString()};
    }
    // Drops the line end, then turns each written-out \n back into a line break, which is how a
    // listing of many lines fits in one.
    const QString line
        = QString::fromUtf8(m_socket.readLine()).chopped(1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    const qsizetype tab = line.indexOf(u'\t');
    // "ok", a tab and "journey.pdf" give true and "journey.pdf". Without a tab, left(-1) is the
    // whole line, so a bare "ok" gives true and an empty text.
    return {line.left(tab) == u"ok", tab < 0 ? QString() : line.mid(tab + 1)};
}

bool UiDriverClient::waitFor(const QString &selector, std::chrono::milliseconds deadline)
{
    return waitUntil(
        [&] {
            if (send({QStringLiteral("find"), selector}).ok)
                return true;
            QThread::msleep(100);
            return false;
        },
        deadline);
}

bool UiDriverClient::waitUntilGone(const QString &selector, std::chrono::milliseconds deadline)
{
    return waitUntil(
        [&] {
            if (!send({QStringLiteral("find"), selector}).ok)
                return true;
            QThread::msleep(100);
            return false;
        },
        deadline);
}

UiDriverClient::Answer UiDriverClient::click(const QString &selector)
{
    waitFor(selector);
    return send({QStringLiteral("click"), selector});
}

UiDriverClient::Answer UiDriverClient::check(const QString &selector)
{
    waitFor(selector);
    return send({QStringLiteral("check"), selector});
}

UiDriverClient::Answer UiDriverClient::type(const QString &selector, const QString &text)
{
    waitFor(selector);
    return send({QStringLiteral("type"), selector, text});
}

UiDriverClient::Answer UiDriverClient::key(const QString &selector, const QString &key)
{
    waitFor(selector);
    return send({QStringLiteral("key"), selector, key});
}

QString UiDriverClient::text(const QString &selector)
{
    // Asks once without waiting, so a caller that expects a change has to poll. A failure and an
    // empty text look the same.
    const Answer answer = send({QStringLiteral("text"), selector});
    return answer.ok ? answer.text : QString();
}

QString UiDriverClient::listing()
{
    return send({QStringLiteral("list")}).text;
}
