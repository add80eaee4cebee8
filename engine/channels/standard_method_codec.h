#pragma once

#include "method_call.h"
#include "method_result.h"

#include <optional>
#include <QByteArray>
#include <QByteArrayView>

// Method calls and reply envelopes over the standard message codec. A call is the encoded name
// followed by the encoded argument; a success envelope is the byte 0 and the value; an error
// envelope the byte 1, then code, message and details; an empty reply means not implemented.
class StandardMethodCodec final
{
public:
    static QByteArray encodeMethodCall(const MethodCall &call);
    // None unless the bytes hold a string name and one argument value, and nothing more.
    static std::optional<MethodCall> decodeMethodCall(QByteArrayView message);

    static QByteArray encodeSuccessEnvelope(const EncodableValue &value);
    static QByteArray encodeErrorEnvelope(const QString &code, const QString &message, const EncodableValue &details);
    // Any result: not implemented is the empty reply.
    static QByteArray encodeResult(const MethodResult &result);
    // None for a truncated or malformed envelope. An error's message may arrive as null: it reads
    // as empty.
    static std::optional<MethodResult> decodeEnvelope(QByteArrayView reply);

    StandardMethodCodec() = delete;
};
