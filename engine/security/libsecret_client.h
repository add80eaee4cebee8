#pragma once

#include "security/secret_service_client.h"

// The session's Secret Service through libsecret's blocking calls, each with its own cancellable
// so that a stop request ends it. Without a configured session bus it fails at once, so nothing
// tries to start a bus (D-Bus autolaunch) on a headless machine.
class LibsecretClient final : public SecretServiceClient
{
public:
    Lookup lookupKey(std::stop_token stop) override;
    QString storeKey(const QByteArray &key, std::stop_token stop) override;
};
