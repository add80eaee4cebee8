/*
 * Carries bytes between two linked endpoints and hands each reply to the coroutine that sent the
 * message. send() registers a pending reply, deliver() queues the message for the peer's handler,
 * and the queued answer completes the pending reply and resumes the sender. Handlers belong to one
 * endpoint, while the closed flag and the list of awaited replies are shared by both.
 */
#include "binary_messenger.h"

#include <coroutine>
#include <optional>
#include <QPointer>
#include <vector>

namespace {

// Where a sent message's reply lands and the coroutine that waits for it.
struct PendingReply
{
    std::optional<QByteArray> reply;
    std::coroutine_handle<> waiter;

    void complete(const QByteArray &bytes)
    {
        // Stored before resuming, because await_resume() reads it as soon as the coroutine
        // continues.
        reply = bytes;
        // Emptied before the resume, so a second complete() cannot resume the same coroutine
        // again. No waiter is set when the reply comes before the co_await; await_ready() then
        // skips the suspension.
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

struct PendingReplyAwaiter
{
    std::shared_ptr<PendingReply> pending;

    bool await_ready() const noexcept { return pending->reply.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { pending->waiter = handle; }
    QByteArray await_resume() { return std::move(*pending->reply); }
};

bool linkClosed = false;

// Replies still awaited, so a closing link can answer them.
std::vector<std::weak_ptr<PendingReply>> &awaitedReplies()
{
    static std::vector<std::weak_ptr<PendingReply>> replies;
    return replies;
}

} // namespace

BinaryMessenger::BinaryMessenger(BinaryMessenger *peer)
    : m_peer(peer)
{
    if (peer)
        peer->m_peer = this;
}

BinaryMessenger &BinaryMessenger::host()
{
    static BinaryMessenger hostSide(nullptr);
    // Its constructor also sets hostSide's peer, so both directions are linked before host() first
    // returns.
    static BinaryMessenger appSide(&hostSide);
    return hostSide;
}

BinaryMessenger &BinaryMessenger::app()
{
    return host().peer();
}

void BinaryMessenger::resetForTests()
{
    host().m_handlers.clear();
    app().m_handlers.clear();
    linkClosed = false;
}

void BinaryMessenger::closeLink()
{
    // Set before the answers go out, so a resumed caller that sends again gets an empty reply at
    // once instead of starting a new wait.
    linkClosed = true;
    // Answering resumes callers, which may send again: work on a copy.
    const std::vector<std::weak_ptr<PendingReply>> awaited = std::exchange(awaitedReplies(), {});
    for (const std::weak_ptr<PendingReply> &entry : awaited) {
        // The locked pointer keeps the pending reply alive while complete() resumes a coroutine
        // that may finish and drop its own reference.
        if (const std::shared_ptr<PendingReply> pending = entry.lock(); pending && !pending->reply)
            pending->complete({});
    }
}

QCoro::Task<QByteArray> BinaryMessenger::send(QString channel, QByteArray message)
{
    if (linkClosed)
        co_return QByteArray();
    auto pending = std::make_shared<PendingReply>();
    // Finished sends leave expired entries behind; without this sweep the list would grow with
    // each message.
    std::erase_if(awaitedReplies(), [](const std::weak_ptr<PendingReply> &entry) { return entry.expired(); });
    awaitedReplies().push_back(pending);
    deliver(channel, message, [pending](const QByteArray &reply) { pending->complete(reply); });
    PendingReplyAwaiter awaiter{pending};
    QByteArray reply = co_await awaiter;
    co_return reply;
}

void BinaryMessenger::setMessageHandler(const QString &channel, MessageHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

void BinaryMessenger::deliver(const QString &channel, const QByteArray &message, BinaryReply::Deliver replyToSender)
{
    BinaryMessenger *receiver = m_peer;
    const QPointer<BinaryMessenger> sender = this;
    auto arrive = [receiver, sender, channel, message, replyToSender = std::move(replyToSender)] {
        // The reply travels back on a later turn too, even when the handler answers at once.
        BinaryReply reply([sender, replyToSender](const QByteArray &bytes) {
            if (sender)
                QMetaObject::invokeMethod(
                    sender, [replyToSender, bytes] { replyToSender(bytes); }, Qt::QueuedConnection);
        });
        // A copy: the handler may replace itself while it runs.
        const MessageHandler handler = receiver->m_handlers.value(channel);
        // Without a handler, reply goes out of scope unanswered, and its last copy delivers the
        // empty reply.
        if (handler)
            handler(message, std::move(reply));
    };
    QMetaObject::invokeMethod(receiver, std::move(arrive), Qt::QueuedConnection);
}
