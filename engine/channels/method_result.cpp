/*
 * Builds each kind of result from a default-made one and fills in just the parts of that kind.
 */
#include "method_result.h"

MethodResult MethodResult::success(EncodableValue value)
{
    MethodResult result;
    result.m_kind = Kind::Success;
    result.m_value = std::move(value);
    return result;
}

MethodResult MethodResult::error(QString code, QString message, EncodableValue details)
{
    MethodResult result;
    result.m_kind = Kind::Error;
    result.m_errorCode = std::move(code);
    result.m_errorMessage = std::move(message);
    result.m_errorDetails = std::move(details);
    return result;
}

MethodResult MethodResult::notImplemented()
{
    // The default members already describe this kind: NotImplemented, a null value and empty error
    // parts.
    return {};
}
