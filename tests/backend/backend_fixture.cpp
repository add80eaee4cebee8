#include "backend_fixture.h"

#include "platform/platform_caps.h"
#include "security/credential_protection.h"
#include "services/api_service.h"
#include "services/sync_queue_service.h"

#include <QTcpServer>

void BackendFixture::SetUp()
{
    TestEnvironment::SetUp();
    PlatformCaps::forceFormForTests(DesktopOs::linux);
    CredentialProtection::resetForTests();
    SyncQueueService::resetForTests();
    backend = std::make_unique<TestBackend>();
    ASSERT_TRUE(backend->listenOn(0));
    ApiService::resetForTests(backend->baseUrl());
}

void BackendFixture::TearDown()
{
    ApiService::resetForTests(backend->baseUrl());
    SyncQueueService::resetForTests();
    backend.reset();
    TestEnvironment::TearDown();
}

QStringList BackendFixture::bodyKeys(const BackendRequest &request)
{
    QStringList keys;
    const Json body = request.json();
    if (body.is_object()) {
        for (const auto &item : body.items())
            keys.append(QString::fromStdString(item.key()));
    }
    return keys;
}

void BackendFixture::makeUnreachable()
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ApiService::resetForTests(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
}
