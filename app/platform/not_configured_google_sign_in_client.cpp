/*
 * Fails each sign-in operation with CloudServiceNotConfigured.
 */
#include "platform/not_configured_google_sign_in_client.h"

#include "platform/cloud_service_not_configured.h"

namespace {
const std::string signInService = "The Google sign-in client";
}

QCoro::Task<std::optional<GoogleAccount>> NotConfiguredGoogleSignInClient::signIn()
{
    throw CloudServiceNotConfigured(signInService);
    // Not reached, but it makes this a coroutine, so the exception surfaces when the task is
    // awaited, not at the call.
    co_return std::nullopt;
}

QCoro::Task<void> NotConfiguredGoogleSignInClient::signOut()
{
    throw CloudServiceNotConfigured(signInService);
    co_return;
}

QCoro::Task<void> NotConfiguredGoogleSignInClient::disconnect()
{
    throw CloudServiceNotConfigured(signInService);
    co_return;
}
