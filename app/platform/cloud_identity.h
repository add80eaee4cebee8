#pragma once

#include "platform/cloud_credential.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class CloudIdentityException;

// A user of the cloud identity service.
struct CloudIdentityUser
{
    QString uid;
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<QString> phoneNumber;
    std::optional<QString> photoUrl;
    QStringList providerIds; // "google.com", "phone", "password", ...
};

// How a phone-number verification reports; any of them may come at any later time.
struct PhoneVerificationHandlers
{
    std::function<void(CloudCredential)> verificationCompleted; // the code was read by the device
    std::function<void(const CloudIdentityException &)> verificationFailed;
    std::function<void(QString verificationId, std::optional<int> resendToken)> codeSent;
    std::function<void(QString verificationId)> codeAutoRetrievalTimeout;
};

// The cloud identity service of the phone form. Refusals throw CloudIdentityException.
class CloudIdentity
{
public:
    virtual ~CloudIdentity() = default;

    // The signed-in user; none when nobody is signed in.
    virtual std::optional<CloudIdentityUser> currentUser() const = 0;
    // The signed-in user's ID token, renewed first when forced.
    virtual QCoro::Task<QString> idToken(bool forceRefresh) = 0;
    // Each gives the user now signed in, none when the service signed nobody in.
    virtual QCoro::Task<std::optional<CloudIdentityUser>> signInWithCustomToken(QString token) = 0;
    virtual QCoro::Task<std::optional<CloudIdentityUser>> signInWithCredential(CloudCredential credential) = 0;
    // Completes when the request is handed over; the outcome comes through the handlers.
    virtual QCoro::Task<void> verifyPhoneNumber(
        QString phoneNumber, std::optional<int> resendToken, PhoneVerificationHandlers handlers)
        = 0;
    // Adds a way of signing in to the signed-in user.
    virtual QCoro::Task<void> linkWithCredential(CloudCredential credential) = 0;
    virtual QCoro::Task<void> deleteCurrentUser() = 0;
    virtual QCoro::Task<void> signOut() = 0;
};
