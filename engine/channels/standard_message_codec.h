#pragma once

#include "encodable_value.h"

#include <optional>
#include <QByteArray>
#include <QByteArrayView>

// The standard binary codec, little-endian. Doubles and typed arrays are aligned from the start of
// the whole message, so values are written into and read from one buffer with a running position.
class StandardMessageCodec final
{
public:
    static QByteArray encode(const EncodableValue &value);
    // None when the bytes are truncated, malformed or followed by anything.
    static std::optional<EncodableValue> decode(QByteArrayView message);

    static void writeValue(QByteArray &buffer, const EncodableValue &value);
    // Reads one value at position and moves position past it; none (position unspecified) when the
    // bytes there are truncated or malformed.
    static std::optional<EncodableValue> readValue(QByteArrayView buffer, qsizetype &position);

    StandardMessageCodec() = delete;
};
