#include "platform/not_configured_cloud_identity.h"

#include "platform/cloud_service_not_configured.h"

namespace {
const std::string service = "The cloud identity service";
}

// Without the service nobody is signed in to it. Answered, not thrown: the avatar asks on every
// change of the state object, which is every second while a session runs.
std::optional<CloudIdentityUser> NotConfiguredCloudIdentity::currentUser() const
{
    return std::nullopt;
}

QCoro::Task<QString> NotConfiguredCloudIdentity::idToken(bool)
{
    throw CloudServiceNotConfigured(service);
    co_return QString();
}

QCoro::Task<std::optional<CloudIdentityUser>> NotConfiguredCloudIdentity::signInWithCustomToken(QString)
{
    throw CloudServiceNotConfigured(service);
    co_return std::nullopt;
}

QCoro::Task<std::optional<CloudIdentityUser>> NotConfiguredCloudIdentity::signInWithCredential(CloudCredential)
{
    throw CloudServiceNotConfigured(service);
    co_return std::nullopt;
}

QCoro::Task<void> NotConfiguredCloudIdentity::verifyPhoneNumber(QString, std::optional<int>, PhoneVerificationHandlers)
{
    throw CloudServiceNotConfigured(service);
    co_return;
}

QCoro::Task<void> NotConfiguredCloudIdentity::linkWithCredential(CloudCredential)
{
    throw CloudServiceNotConfigured(service);
    co_return;
}

QCoro::Task<void> NotConfiguredCloudIdentity::deleteCurrentUser()
{
    throw CloudServiceNotConfigured(service);
    co_return;
}

QCoro::Task<void> NotConfiguredCloudIdentity::signOut()
{
    throw CloudServiceNotConfigured(service);
    co_return;
}
