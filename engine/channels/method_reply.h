#pragma once

#include "binary_reply.h"
#include "encodable_value.h"
#include "method_result.h"

#include <memory>
#include <QString>

// The answer to one incoming method call; a handler may keep it and answer later. Copies share
// one answer: the first counts, a second is ignored and logged once. When the last copy goes
// without an answer, the caller gets the error "no-reply" rather than waiting for ever.
class MethodReply
{
public:
    static inline const QString noReplyCode = QStringLiteral("no-reply");

    MethodReply(BinaryReply reply, QString channel, QString method);

    void success(EncodableValue value = {}) const;
    void error(QString code, QString message = {}, EncodableValue details = {}) const;
    void notImplemented() const;
    // False when the call was answered already.
    bool reply(const MethodResult &result) const;
    bool isAnswered() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
