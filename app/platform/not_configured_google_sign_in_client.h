#pragma once

#include "platform/google_sign_in_client.h"

// The desktop form's Google sign-in client: absent, so every operation fails at once.
class NotConfiguredGoogleSignInClient final : public GoogleSignInClient
{
public:
    QCoro::Task<std::optional<GoogleAccount>> signIn() override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<void> disconnect() override;
};
