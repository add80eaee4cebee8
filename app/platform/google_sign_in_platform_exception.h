#pragma once

#include <QString>
#include <stdexcept>

// A failure of the Google sign-in client itself ("sign_in_failed", "network_error", ...).
class GoogleSignInPlatformException : public std::runtime_error
{
public:
    GoogleSignInPlatformException(QString code, QString message)
        : std::runtime_error(QStringLiteral("PlatformException(%1, %2)").arg(code, message).toStdString())
        , code(std::move(code))
        , message(std::move(message))
    { }

    QString code;
    QString message;
};
