#include "phone_form_auth_fixture.h"

#include "in_memory_document_store.h"
#include "platform/not_configured_cloud_document_store.h"
#include "platform/platform_caps.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "services/firestore_service.h"

void PhoneFormAuthFixture::SetUp()
{
    BackendFixture::SetUp();
    PlatformCaps::forceFormForTests(std::nullopt);
    auto ownedStore = std::make_unique<InMemoryDocumentStore>();
    store = ownedStore.get();
    FirestoreService::resetForTests(std::move(ownedStore), std::chrono::seconds(4));
}

void PhoneFormAuthFixture::TearDown()
{
    AuthService::resetForTests();
    FirestoreService::resetForTests(std::make_unique<NotConfiguredCloudDocumentStore>(), std::chrono::seconds(4));
    PlatformCaps::forceFormForTests(DesktopOs::linux);
    BackendFixture::TearDown();
}

void PhoneFormAuthFixture::useAccountService(
    std::unique_ptr<CloudIdentity> identity, std::unique_ptr<GoogleSignInClient> google)
{
    AuthService::resetForTests(std::move(identity), std::move(google));
    AuthService::instance().setAccountHost(&host);
    ApiService::instance().setTokenRefresher(
        [] { return AuthService::instance().refreshBackendSession(!ApiService::instance().token()); });
}
