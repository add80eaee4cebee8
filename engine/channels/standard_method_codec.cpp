/*
 * Frames method calls and replies as several values in one buffer. The encoders append with
 * writeValue, and the decoders carry one position through readValue, so values must be read in the
 * order they were written. Decoding a call or a non-empty reply succeeds only when the last value
 * ends exactly at the last byte.
 */
#include "standard_method_codec.h"

#include "standard_message_codec.h"

namespace {

constexpr char successByte = 0;
constexpr char errorByte = 1;

} // namespace

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    QByteArray buffer;
    StandardMessageCodec::writeValue(buffer, call.method);
    StandardMessageCodec::writeValue(buffer, call.arguments);
    return buffer;
}

std::optional<MethodCall> StandardMethodCodec::decodeMethodCall(QByteArrayView message)
{
    qsizetype position = 0;
    const std::optional<EncodableValue> name = StandardMessageCodec::readValue(message, position);
    // A name of another kind, such as a number, is refused before the arguments are read.
    if (!name || !name->asString())
        return std::nullopt;
    std::optional<EncodableValue> arguments = StandardMessageCodec::readValue(message, position);
    if (!arguments || position != message.size())
        return std::nullopt;
    return MethodCall{*name->asString(), std::move(*arguments)};
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue &value)
{
    // The status byte must be in the buffer before the value is written, because it shifts the
    // value's alignment.
    QByteArray buffer(1, successByte);
    StandardMessageCodec::writeValue(buffer, value);
    return buffer;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(
    const QString &code, const QString &message, const EncodableValue &details)
{
    QByteArray buffer(1, errorByte);
    StandardMessageCodec::writeValue(buffer, code);
    StandardMessageCodec::writeValue(buffer, message);
    StandardMessageCodec::writeValue(buffer, details);
    return buffer;
}

QByteArray StandardMethodCodec::encodeResult(const MethodResult &result)
{
    switch (result.kind()) {
    case MethodResult::Kind::Success:
        return encodeSuccessEnvelope(result.value());
    case MethodResult::Kind::Error:
        return encodeErrorEnvelope(result.errorCode(), result.errorMessage(), result.errorDetails());
    case MethodResult::Kind::NotImplemented:
        break;
    }
    // Cannot be confused with a success that carries null, which is two bytes: the status 0 and
    // the null tag 0.
    return {};
}

std::optional<MethodResult> StandardMethodCodec::decodeEnvelope(QByteArrayView reply)
{
    // Must come before front(), which may not be called on an empty view.
    if (reply.isEmpty())
        return MethodResult::notImplemented();
    // Skips the status byte by position instead of slicing it off; a slice would start counting at
    // the value, and the padding before doubles and typed arrays would no longer match the
    // encoder's.
    qsizetype position = 1;
    if (reply.front() == successByte) {
        std::optional<EncodableValue> value = StandardMessageCodec::readValue(reply, position);
        if (!value || position != reply.size())
            return std::nullopt;
        return MethodResult::success(std::move(*value));
    }
    if (reply.front() != errorByte)
        return std::nullopt;
    const std::optional<EncodableValue> code = StandardMessageCodec::readValue(reply, position);
    if (!code || !code->asString())
        return std::nullopt;
    const std::optional<EncodableValue> message = StandardMessageCodec::readValue(reply, position);
    // Null is let through here and becomes an empty string in the result below; any other kind
    // that is not a string makes the envelope malformed.
    if (!message || !(message->isNull() || message->asString()))
        return std::nullopt;
    std::optional<EncodableValue> details = StandardMessageCodec::readValue(reply, position);
    if (!details || position != reply.size())
        return std::nullopt;
    return MethodResult::error(*code->asString(), message->asString().value_or(QString()), std::move(*details));
}
