/*
 * Builds a whole application state for one test and takes it down without leaving work behind.
 * SetUp fixes the platform form, clears the singletons, then starts the back end and points the
 * client at its address. Tests reach the controller through its singleton and call drain()
 * whenever detached work has to finish. TearDown runs the same parts in reverse, with the back end
 * alive until the client no longer needs it.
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
#include "storage/settings_store.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTcpServer>
#include <QThread>

namespace {

void resetServices()
{
    // ApiService is not in this list, because its reset takes a base address; callers reset it
    // themselves.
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

bool requestsOpen()
{
    // Network replies are children of their access manager, so a recursive search below the
    // service finds the open ones.
    return !ApiService::instance().findChildren<QNetworkReply *>().isEmpty();
}

} // namespace

void ControllerFixture::SetUp()
{
    TestEnvironment::SetUp();
    // The form is set before the services are reset, so whatever is built afterwards sees the
    // desktop.
    PlatformCaps::forceFormForTests(PlatformCaps::hostOs());
    resetServices();
    host = std::make_unique<FakeDesktopHost>();
    backend = std::make_unique<TestBackend>();
    // Port 0 lets the system pick a free port, so the base address is read after this call.
    ASSERT_TRUE(backend->listenOn(0));
    ApiService::resetForTests(backend->baseUrl());
}

void ControllerFixture::TearDown()
{
    // The first drain lets running flows end with their services in place, and the second takes up
    // what dispose() set off. Resetting the services earlier would pull them from under those
    // flows.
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
    // The token is in the store before init() runs, so the client starts with the account in
    // place.
    const bool stored = awaitOrFail(StoredCredential::write(ApiService::tokenKey, backend->issueToken(email)));
    EXPECT_TRUE(stored);
    awaitOrFail(ApiService::instance().init());
    return email;
}

void ControllerFixture::usePhoneForm()
{
    // Work of the desktop form has to end before its services are replaced. References to the old
    // controller are no longer valid after this call.
    drain();
    resetServices();
    PlatformCaps::forceFormForTests(std::nullopt);
    ApiService::resetForTests(backend->baseUrl());
}

void ControllerFixture::makeUnreachable()
{
    // Listening for a moment yields a port number that was free, and closing the probe leaves
    // nobody to answer there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ApiService::resetForTests(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
}

void ControllerFixture::drain()
{
    // Detached flows wait on settings writes (a worker thread) and back-end answers: run until
    // nothing has happened for a short while and no request is open.
    constexpr qint64 quietMs = 100;
    constexpr qint64 deadlineMs = 20'000;
    QElapsedTimer quiet;
    QElapsedTimer total;
    quiet.start();
    total.start();
    // The quiet time must be unbroken: an event 90 ms in restarts it, so the loop ends at 190 ms
    // at the earliest. The 20 second limit turns endless activity into a test failure instead of a
    // hang.
    while (quiet.elapsed() < quietMs) {
        if (total.elapsed() > deadlineMs) {
            ADD_FAILURE() << "the controller's background work did not settle";
            return;
        }
        // Open requests and settings writes count as busy even when no event arrived, since their
        // results are still to come.
        const bool busy = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents) || requestsOpen()
            || SettingsStore::instance().isWriting();
        if (busy)
            quiet.restart();
        else
            QThread::msleep(1);
    }
}
