#pragma once

#include "encodable_value.h"

#include <QString>

// The one reply a method call gets: a value, an error, or not implemented (nothing answers the
// channel or the method).
class MethodResult
{
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodResult success(EncodableValue value = {});
    static MethodResult error(QString code, QString message = {}, EncodableValue details = {});
    static MethodResult notImplemented();

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Success; }
    bool isError() const { return m_kind == Kind::Error; }
    bool isNotImplemented() const { return m_kind == Kind::NotImplemented; }

    // The success value; null for the other kinds.
    const EncodableValue &value() const { return m_value; }
    // The error's parts; empty (details null) for the other kinds.
    const QString &errorCode() const { return m_errorCode; }
    const QString &errorMessage() const { return m_errorMessage; }
    const EncodableValue &errorDetails() const { return m_errorDetails; }

    bool operator==(const MethodResult &) const = default;

private:
    MethodResult() = default;

    Kind m_kind = Kind::NotImplemented;
    EncodableValue m_value;
    QString m_errorCode;
    QString m_errorMessage;
    EncodableValue m_errorDetails;
};
