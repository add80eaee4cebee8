#pragma once

#include "binary_reply.h"

#include <functional>
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

// One side of the in-process message link between the host and the application code. A message
// sent on a channel by one side reaches the handler the other side set for that channel name on a
// later turn of the event loop, and the reply comes back the same way. Only bytes cross, so each
// side holds its own copies. Used on the main thread only.
class BinaryMessenger final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BinaryMessenger)

public:
    using MessageHandler = std::function<void(const QByteArray &message, BinaryReply reply)>;

    static BinaryMessenger &host();
    static BinaryMessenger &app();
    // Test hook: removes every handler on both sides and opens a closed link again.
    static void resetForTests();
    // At quit: every message still waiting for its reply is answered as not implemented, and so
    // is every later one at once, so no caller waits for a reply that can no longer come.
    static void closeLink();

    BinaryMessenger &peer() const { return *m_peer; }

    // The reply of the peer's handler; empty (not implemented) when it has none for the channel.
    QCoro::Task<QByteArray> send(QString channel, QByteArray message);
    // An empty handler removes the channel's handler.
    void setMessageHandler(const QString &channel, MessageHandler handler);

private:
    // Links both ways with the peer made before it.
    explicit BinaryMessenger(BinaryMessenger *peer);
    void deliver(const QString &channel, const QByteArray &message, BinaryReply::Deliver replyToSender);

    BinaryMessenger *m_peer = nullptr;
    QHash<QString, MessageHandler> m_handlers;
};
