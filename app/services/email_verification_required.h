#pragma once

#include <QString>
#include <stdexcept>

// The address must be confirmed with an e-mail code before the sign-in can finish.
class EmailVerificationRequired : public std::runtime_error
{
public:
    EmailVerificationRequired(QString email, QString password, bool isNewAccount, int retryAfter)
        : std::runtime_error(QStringLiteral("Confirm %1 to continue").arg(email).toStdString())
        , email(std::move(email))
        , password(std::move(password))
        , isNewAccount(isNewAccount)
        , retryAfter(retryAfter)
    { }

    QString text() const { return QStringLiteral("Confirm %1 to continue").arg(email); }

    QString email;
    QString password; // kept for the code screen only; never logged or stored
    bool isNewAccount;
    int retryAfter;
};
