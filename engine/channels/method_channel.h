#pragma once

#include "binary_messenger.h"
#include "method_call.h"
#include "method_reply.h"
#include "method_result.h"

#include <functional>
#include <QCoro/QCoroTask>
#include <QString>

// A named channel of method calls over one side of the messenger, with the standard method codec.
// A channel object is a light handle: the handler it sets stays with the messenger until replaced.
class MethodChannel
{
public:
    using MethodCallHandler = std::function<void(const MethodCall &call, MethodReply reply)>;

    // An incoming call or a reply that does not decode.
    static inline const QString malformedMessageCode = QStringLiteral("malformed-message");
    // A handler that threw; the message is the exception's text.
    static inline const QString handlerExceptionCode = QStringLiteral("error");

    MethodChannel(QString name, BinaryMessenger &messenger);

    const QString &name() const { return m_name; }

    // Not implemented when the other side has no handler on this channel or does not know the method.
    QCoro::Task<MethodResult> invokeMethod(QString method, EncodableValue arguments = {}) const;
    // The handler answers through the reply, now or later; every call gets exactly one answer.
    // An empty handler removes it.
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    QString m_name;
    BinaryMessenger *m_messenger;
};
