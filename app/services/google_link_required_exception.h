#pragma once

#include <optional>
#include <QString>
#include <stdexcept>

// A Google sign-in met an account that exists with another way of signing in.
class GoogleLinkRequiredException : public std::runtime_error
{
public:
    explicit GoogleLinkRequiredException(std::optional<QString> email)
        : std::runtime_error(
            QStringLiteral("An account already exists for %1").arg(email.value_or(QString())).toStdString())
        , email(std::move(email))
    { }

    std::optional<QString> email;
};
