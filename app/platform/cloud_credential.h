#pragma once

#include <QString>

// Proof of an identity handed to the cloud identity service: a Google sign-in's tokens, or a
// phone verification id with the SMS code.
struct CloudCredential
{
    static inline const QString googleProvider = QStringLiteral("google.com");
    static inline const QString phoneProvider = QStringLiteral("phone");

    QString providerId;
    QString idToken; // Google
    QString accessToken; // Google
    QString verificationId; // phone
    QString smsCode; // phone

    static CloudCredential google(QString idToken, QString accessToken)
    {
        return {googleProvider, std::move(idToken), std::move(accessToken), {}, {}};
    }
    static CloudCredential phone(QString verificationId, QString smsCode)
    {
        return {phoneProvider, {}, {}, std::move(verificationId), std::move(smsCode)};
    }
};
