#pragma once

#include "backend_fixture.h"
#include "fake_account_host.h"

#include <chrono>
#include <memory>

class CloudIdentity;
class GoogleSignInClient;
class InMemoryDocumentStore;

// The account service in the phone form: the form forced, the cloud documents in memory, and the
// service made over the identity and Google clients a test gives it, with its account host and the
// client's session renewal through it. Everything goes back to the desktop form at the end.
class PhoneFormAuthFixture : public BackendFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void useAccountService(std::unique_ptr<CloudIdentity> identity, std::unique_ptr<GoogleSignInClient> google);

    FakeAccountHost host;
    InMemoryDocumentStore *store = nullptr;
};
