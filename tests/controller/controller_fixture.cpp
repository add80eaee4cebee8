/*
 * Gives each controller test fresh service singletons, a fake desktop host and a local back end,
 * and takes them down again. SetUp resets the singletons, builds the host and back end, and then
 * points ApiService at the back end's address. TearDown lets open work finish, disposes the
 * controller and flushes the store before it resets the services and frees the host and back end.
 * In between, a test can sign in, switch to the phone form, cut the back end off or wait for
 * requests to run dry.
 */
#include "controller_fixture.h"

#include "await.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/phone_blocking_stand_in.h"
#include "platform/platform_caps.h"
#include "security/credential_protection.h"
#include "services/api_service.h"
#include "services/app_icon_service.h"
#include "services/auth_service.h"
#include "services/blocking_rules_service.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "services/stored_credential.h"
#include "services/sync_queue_service.h"
#include "state/vorez_controller.h"

#include <QNetworkReply>
#include <QTcpServer>

namespace {

constexpr ApiTimeLimits shortLimits{std::chrono::milliseconds(800), std::chrono::milliseconds(800)};

void resetServices()
{
    VorezController::resetForTests();
    BlockingRulesService::resetForTests();
    AppIconService::resetForTests();
    AuthService::resetForTests();
    NativePlatformService::resetForTests();
    PhoneBlockingStandIn::resetForTests();
    DesktopBlockingChannel::resetForTests();
    StorageService::resetForTests();
    SyncQueueService::resetForTests();
    CredentialProtection::resetForTests();
}

// findChildren searches the whole object tree below ApiService, so a reply counts as open until it
// is deleted or moved elsewhere, even when it has finished.
bool requestsOpen()
{
    return !ApiService::instance().findChildren<QNetworkReply *>().isEmpty();
}

} // namespace

void ControllerFixture::SetUp()
{
    TestEnvironment::SetUp();
    PlatformCaps::forceFormForTests(PlatformCaps::hostOs());
    resetServices();
    host = std::make_unique<FakeDesktopHost>();
    backend = std::make_unique<TestBackend>();
    // Port 0 lets the system pick a free port, so baseUrl() is read only after listening has
    // begun.
    ASSERT_TRUE(backend->listenOn(0));
    ApiService::resetForTests(backend->baseUrl(), shortLimits);
}

void ControllerFixture::TearDown()
{
    // The first drain lets running flows end while the controller is still in use; the second
    // waits for whatever dispose() itself set off.
    drain();
    controller().dispose();
    drain();
    flushStore();
    resetServices();
    ApiService::resetForTests(backend->baseUrl());
    host.reset();
    backend.reset();
    TestEnvironment::TearDown();
}

VorezController &ControllerFixture::controller()
{
    return VorezController::instance();
}

QString ControllerFixture::signIn(const QString &email)
{
    backend->addVerifiedUser(email, QStringLiteral("secret-pass"), QStringLiteral("Ada"));
    const bool stored = awaitOrFail(StoredCredential::write(ApiService::tokenKey, backend->issueToken(email)));
    EXPECT_TRUE(stored);
    awaitOrFail(ApiService::instance().init());
    return email;
}

void ControllerFixture::usePhoneForm()
{
    // Open requests must end before the services are dropped. Resetting also discards the earlier
    // sign-in state in ApiService, so tests sign in after this call.
    drain();
    resetServices();
    PlatformCaps::forceFormForTests(std::nullopt);
    ApiService::resetForTests(backend->baseUrl(), shortLimits);
}

void ControllerFixture::makeUnreachable()
{
    // Listening and closing again yields a port that nothing serves, so requests sent there fail
    // to connect.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ApiService::resetForTests(QStringLiteral("http://127.0.0.1:%1/api").arg(port), shortLimits);
}

void ControllerFixture::drain()
{
    // A detached flow may send its next request only after the previous answer was read.
    for (int quiet = 0; quiet < 3;) {
        // The loop ends after three settled rounds in a row without an open request; one open
        // request sets the count back to 0.
        settle();
        if (requestsOpen()) {
            quiet = 0;
            EXPECT_TRUE(waitUntil([] { return !requestsOpen(); })) << "a back-end request is still open";
        } else {
            ++quiet;
        }
    }
}
