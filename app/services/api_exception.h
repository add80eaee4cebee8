/*
 * Carries the HTTP status, the optional machine-readable code and the message of a refusal.
 */
#pragma once

#include <optional>
#include <QString>
#include <stdexcept>

// The back end refused a session exchange.
class ApiException : public std::runtime_error
{
public:
    // The base text is built before error is moved into its member, so 400 with "x" makes what()
    // return "ApiException(400): x".
    ApiException(int statusCode, QString error, std::optional<QString> code = std::nullopt)
        : std::runtime_error(QStringLiteral("ApiException(%1): %2").arg(statusCode).arg(error).toStdString())
        , statusCode(statusCode)
        , code(std::move(code))
        , error(std::move(error))
    { }

    bool isAccountDeleted() const { return statusCode == 410 && code == QStringLiteral("ACCOUNT_DELETED"); }

    int statusCode;
    std::optional<QString> code;
    QString error;
};
