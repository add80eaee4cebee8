#pragma once

#include "platform/cloud_identity.h"

// The desktop form's cloud identity: the service is absent, so nobody is signed in to it and every
// operation fails at once.
class NotConfiguredCloudIdentity final : public CloudIdentity
{
public:
    std::optional<CloudIdentityUser> currentUser() const override;
    QCoro::Task<QString> idToken(bool forceRefresh) override;
    QCoro::Task<std::optional<CloudIdentityUser>> signInWithCustomToken(QString token) override;
    QCoro::Task<std::optional<CloudIdentityUser>> signInWithCredential(CloudCredential credential) override;
    QCoro::Task<void> verifyPhoneNumber(
        QString phoneNumber, std::optional<int> resendToken, PhoneVerificationHandlers handlers) override;
    QCoro::Task<void> linkWithCredential(CloudCredential credential) override;
    QCoro::Task<void> deleteCurrentUser() override;
    QCoro::Task<void> signOut() override;
};
