/*
 * Lets GoogleTest print codec values and method results in failed expectations; it finds a PrintTo
 * for a type by argument-dependent lookup. The overload for results writes the kind and hands the
 * value or error details to the one for values.
 */
#pragma once

#include "channels/method_result.h"
#include "channels/standard_message_codec.h"

#include <ostream>

// Failure messages show values as their encoded bytes.
inline void PrintTo(const EncodableValue &value, std::ostream *out)
{
    *out << StandardMessageCodec::encode(value).toHex(' ').toStdString();
}

inline void PrintTo(const MethodResult &result, std::ostream *out)
{
    switch (result.kind()) {
    case MethodResult::Kind::Success:
        *out << "success ";
        PrintTo(result.value(), out);
        break;
    case MethodResult::Kind::Error:
        *out << "error " << result.errorCode().toStdString() << " \"" << result.errorMessage().toStdString() << "\" ";
        PrintTo(result.errorDetails(), out);
        break;
    case MethodResult::Kind::NotImplemented:
        *out << "not implemented";
        break;
    }
}
