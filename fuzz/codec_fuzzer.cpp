// The standard codec on any bytes: whatever decodes must encode to bytes that decode to the same
// value, as a message, a method call and a reply envelope.
#include "channels/standard_message_codec.h"
#include "channels/standard_method_codec.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// A NaN anywhere makes a value unequal to itself; its bits still have to survive the round trip.
template <typename T>
void requireSame(const T &first, const T &second, const QByteArray &firstBytes, const QByteArray &secondBytes)
{
    require(firstBytes == secondBytes);
    if (first == first)
        require(first == second);
}

void checkMessage(QByteArrayView bytes)
{
    const std::optional<EncodableValue> value = StandardMessageCodec::decode(bytes);
    if (!value)
        return;
    const QByteArray encoded = StandardMessageCodec::encode(*value);
    const std::optional<EncodableValue> again = StandardMessageCodec::decode(encoded);
    require(again.has_value());
    requireSame(*value, *again, encoded, StandardMessageCodec::encode(*again));
}

void checkMethodCall(QByteArrayView bytes)
{
    const std::optional<MethodCall> call = StandardMethodCodec::decodeMethodCall(bytes);
    if (!call)
        return;
    const QByteArray encoded = StandardMethodCodec::encodeMethodCall(*call);
    const std::optional<MethodCall> again = StandardMethodCodec::decodeMethodCall(encoded);
    require(again.has_value());
    requireSame(*call, *again, encoded, StandardMethodCodec::encodeMethodCall(*again));
}

void checkEnvelope(QByteArrayView bytes)
{
    const std::optional<MethodResult> result = StandardMethodCodec::decodeEnvelope(bytes);
    if (!result)
        return;
    const QByteArray encoded = StandardMethodCodec::encodeResult(*result);
    const std::optional<MethodResult> again = StandardMethodCodec::decodeEnvelope(encoded);
    require(again.has_value());
    requireSame(*result, *again, encoded, StandardMethodCodec::encodeResult(*again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    checkMessage(bytes);
    checkMethodCall(bytes);
    checkEnvelope(bytes);
    return 0;
}
