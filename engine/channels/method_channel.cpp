/*
 * Puts method calls on top of the byte messenger. invokeMethod() encodes a call, awaits the peer's
 * bytes and decodes them into a result. In the other direction, setMethodCallHandler() wraps the
 * handler so that handleMessage() decodes each call, runs the handler and turns bad bytes or an
 * exception into an error reply.
 */
#include "method_channel.h"

#include "debug_log.h"
#include "standard_method_codec.h"

#include <exception>

namespace {

void logChannel(const QString &channel, const QString &text)
{
    debugLog(QStringLiteral("MethodChannel ") + channel + QStringLiteral(": ") + text);
}

void handleMessage(const QString &channel, const MethodChannel::MethodCallHandler &handler, const QByteArray &message,
    BinaryReply binaryReply)
{
    const std::optional<MethodCall> call = StandardMethodCodec::decodeMethodCall(message);
    if (!call) {
        logChannel(channel, QStringLiteral("a call that does not decode was refused"));
        binaryReply.send(StandardMethodCodec::encodeErrorEnvelope(
            MethodChannel::malformedMessageCode, QStringLiteral("The call does not decode"), {}));
        return;
    }
    // From here on a dropped call is answered by MethodReply's own error instead of the empty
    // reply. The handler gets a copy, so this one can still answer after a throw.
    const MethodReply reply(std::move(binaryReply), channel, call->method);
    QString failure;
    // Handlers run from the event loop, and Qt does not support exceptions passing through it.
    try {
        handler(*call, reply);
        return;
    } catch (const std::exception &exception) {
        failure = QString::fromUtf8(exception.what());
    } catch (...) {
        failure = QStringLiteral("unknown exception");
    }
    logChannel(channel, QStringLiteral("the handler of ") + call->method + QStringLiteral(" threw: ") + failure);
    // A handler may answer and then throw; the caller keeps that answer and the exception is only
    // logged.
    if (!reply.isAnswered())
        reply.error(MethodChannel::handlerExceptionCode, failure);
}

} // namespace

MethodChannel::MethodChannel(QString name, BinaryMessenger &messenger)
    : m_name(std::move(name))
    , m_messenger(&messenger)
{ }

QCoro::Task<MethodResult> MethodChannel::invokeMethod(QString method, EncodableValue arguments) const
{
    // Copies: the channel handle may be gone when the reply arrives.
    const QString channel = m_name;
    // The method name is copied, not moved, because the log line after the await still needs it.
    const QByteArray message = StandardMethodCodec::encodeMethodCall({method, std::move(arguments)});
    QCoro::Task<QByteArray> sending = m_messenger->send(channel, message);
    const QByteArray reply = co_await sending;
    std::optional<MethodResult> result = StandardMethodCodec::decodeEnvelope(reply);
    if (!result) {
        logChannel(channel, QStringLiteral("the reply to ") + method + QStringLiteral(" does not decode"));
        co_return MethodResult::error(malformedMessageCode, QStringLiteral("The reply does not decode"));
    }
    co_return std::move(*result);
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    // An empty handler must not be wrapped: the lambda itself would count as a handler, and calls
    // would end in an error from std::bad_function_call instead of not implemented.
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    m_messenger->setMessageHandler(
        m_name, [channel = m_name, handler = std::move(handler)](const QByteArray &message, BinaryReply reply) {
            handleMessage(channel, handler, message, std::move(reply));
        });
}
