/*
 * Runs the real account service against a test back end on loopback and shows its pages in a
 * navigator inside a real window. SetUp points the process-wide services at this test's own
 * objects, and TearDown takes the window down first and then unhooks them. The helpers look
 * widgets up by object name on the page on top, act on them, and wait by running the event loop
 * until the page or banner matches.
 */
#include "auth_fixture.h"

#include "await.h"
#include "platform/platform_caps.h"
#include "screens/onboarding/onboarding_screen.h"
#include "security/credential_protection.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "services/sync_queue_service.h"
#include "widgets/auth/auth_banner.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTest>

void AuthFixture::SetUp()
{
    TestEnvironment::SetUp();
    PlatformCaps::forceFormForTests(DesktopOs::linux);
    CredentialProtection::resetForTests();
    SyncQueueService::resetForTests();
    backend = std::make_unique<TestBackend>();
    ASSERT_TRUE(backend->listenOn(0));
    // Port 0 lets the system pick a free port, so the address can be read only once the back end
    // listens.
    ApiService::resetForTests(backend->baseUrl());
    AuthService::resetForTests();
    AuthService::instance().setAccountHost(&state);
    OnboardingHost::setCurrent(&state);
    window = std::make_unique<QWidget>();
    window->resize(480, 900);
    navigator = new Navigator(window.get());
    navigator->resize(window->size());
    navigator->setHome(new QWidget);
    window->show();
}

void AuthFixture::TearDown()
{
    // The widgets go while the services and the state object still exist; settle then runs the
    // deletions they queued.
    window.reset();
    settle();
    OnboardingHost::setCurrent(nullptr);
    OnboardingScreen::setShellFactory({});
    AuthService::resetForTests();
    // Reads the address from the back end, so it must come before backend.reset().
    ApiService::resetForTests(backend->baseUrl());
    SyncQueueService::resetForTests();
    backend.reset();
    TestEnvironment::TearDown();
}

QString AuthFixture::topName() const
{
    Route *top = navigator->topRoute();
    return top && top->content() ? top->content()->objectName() : QString();
}

void AuthFixture::typeInto(const QString &fieldName, const QString &text) const
{
    QLineEdit *field = onTop<QLineEdit>(fieldName);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, text);
}

void AuthFixture::press(const QString &buttonName) const
{
    QAbstractButton *button = onTop<QAbstractButton>(buttonName);
    ASSERT_NE(button, nullptr);
    button->click();
}

QString AuthFixture::bannerText(const QString &name) const
{
    const AuthBanner *banner = onTop<AuthBanner>(name);
    // isHidden reads the banner's own flag, so a hidden banner that still holds old text counts as
    // empty.
    return banner && !banner->isHidden() ? banner->text() : QString();
}

bool AuthFixture::waitForTop(const QString &name) const
{
    return waitUntil([&]() { return topName() == name; }, std::chrono::seconds(10));
}

bool AuthFixture::waitForBanner(const QString &name, const QString &text) const
{
    // With no named page on top the poll just goes on; bannerText would record a test failure for
    // a banner it can't find.
    return waitUntil(
        [&]() { return topName().isEmpty() ? false : bannerText(name) == text; }, std::chrono::seconds(10));
}

void AuthFixture::settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        // processEvents leaves deferred deletions waiting when no event loop runs, so they are
        // sent by hand. Several rounds are made because handling one event can post another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int AuthFixture::requestsTo(const QString &path) const
{
    return static_cast<int>(backend->requestsTo(path).size());
}

void AuthFixture::makeUnreachable()
{
    QTcpServer probe;
    // Listening for a moment yields a port number that was free; once closed, connections to it
    // are refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ApiService::resetForTests(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
}

void AuthFixture::expectNotLogged(const QString &secret) const
{
    for (const QString &line : logLines())
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}
