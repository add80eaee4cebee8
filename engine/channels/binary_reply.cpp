/*
 * Keeps the deliver function and the sent flag in one state shared by the copies, whose destructor
 * answers if no copy did.
 */
#include "binary_reply.h"

struct BinaryReply::State
{
    Deliver deliver;
    bool sent = false;

    ~State()
    {
        if (!sent && deliver)
            deliver({});
    }
};

BinaryReply::BinaryReply(Deliver deliver)
    : m_state(std::make_shared<State>())
{
    m_state->deliver = std::move(deliver);
}

bool BinaryReply::send(const QByteArray &reply) const
{
    if (m_state->sent)
        return false;
    // Set before delivering, so a deliver function that calls back into send() is refused.
    m_state->sent = true;
    if (m_state->deliver)
        m_state->deliver(reply);
    return true;
}

bool BinaryReply::isSent() const
{
    return m_state->sent;
}
