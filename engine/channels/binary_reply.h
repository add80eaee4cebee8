#pragma once

#include <functional>
#include <memory>
#include <QByteArray>

// The answer to one message, held by the handler that received it. Copies share one answer: the
// first send delivers it, later sends are ignored. When the last copy goes without an answer, the
// empty reply (not implemented) is delivered, so a sender never waits for ever.
class BinaryReply
{
public:
    using Deliver = std::function<void(const QByteArray &reply)>;

    explicit BinaryReply(Deliver deliver);

    // False (and nothing sent) when this message was answered already.
    bool send(const QByteArray &reply) const;
    bool isSent() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
