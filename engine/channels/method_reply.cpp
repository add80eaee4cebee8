/*
 * Encodes a handler's answer and sends it through the binary reply at most once. The three named
 * answers go through reply(), which checks whether the call was answered; the shared state covers
 * the case where the handler lets go of the call.
 */
#include "method_reply.h"

#include "debug_log.h"
#include "standard_method_codec.h"

struct MethodReply::State
{
    State(BinaryReply reply, QString channelName, QString methodName)
        : binary(std::move(reply))
        , channel(std::move(channelName))
        , method(std::move(methodName))
    { }
    // The destructor may send an answer, so there must be one state per call.
    Q_DISABLE_COPY_MOVE(State)

    BinaryReply binary;
    QString channel;
    QString method;
    bool extraReplyLogged = false;

    // Runs when the last MethodReply copy goes. The error has to be sent in this body: the binary
    // member is destroyed afterwards, and its own fallback would deliver the empty reply, which
    // means not implemented.
    ~State()
    {
        if (binary.isSent())
            return;
        debugLog(QStringLiteral("MethodChannel ") + channel + QStringLiteral(": ") + method
            + QStringLiteral(" was dropped without a reply"));
        binary.send(StandardMethodCodec::encodeErrorEnvelope(
            noReplyCode, QStringLiteral("The handler dropped the call without replying"), {}));
    }
};

MethodReply::MethodReply(BinaryReply reply, QString channel, QString method)
    : m_state(std::make_shared<State>(std::move(reply), std::move(channel), std::move(method)))
{ }

void MethodReply::success(EncodableValue value) const
{
    reply(MethodResult::success(std::move(value)));
}

void MethodReply::error(QString code, QString message, EncodableValue details) const
{
    reply(MethodResult::error(std::move(code), std::move(message), std::move(details)));
}

void MethodReply::notImplemented() const
{
    reply(MethodResult::notImplemented());
}

bool MethodReply::reply(const MethodResult &result) const
{
    // The binary reply holds the only answered flag, so there is no second one to keep in step.
    if (!m_state->binary.isSent())
        return m_state->binary.send(StandardMethodCodec::encodeResult(result));
    if (!m_state->extraReplyLogged) {
        m_state->extraReplyLogged = true;
        debugLog(QStringLiteral("MethodChannel ") + m_state->channel + QStringLiteral(": a second reply to ")
            + m_state->method + QStringLiteral(" was ignored"));
    }
    return false;
}

bool MethodReply::isAnswered() const
{
    return m_state->binary.isSent();
}
