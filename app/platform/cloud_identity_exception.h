#pragma once

#include "platform/cloud_credential.h"

#include <optional>
#include <QString>
#include <stdexcept>

// A refusal of the cloud identity service, with its code ("user-not-found",
// "network-request-failed", ...). A refusal because the address belongs to an account with
// another way of signing in names that address and the credential it refused.
class CloudIdentityException : public std::runtime_error
{
public:
    CloudIdentityException(QString code, QString message, std::optional<CloudCredential> credential = std::nullopt,
        std::optional<QString> email = std::nullopt)
        : std::runtime_error(QStringLiteral("[%1] %2").arg(code, message).toStdString())
        , code(std::move(code))
        , message(std::move(message))
        , credential(std::move(credential))
        , email(std::move(email))
    { }

    QString code;
    QString message;
    std::optional<CloudCredential> credential;
    std::optional<QString> email;
};
