/*
 * Builds and takes down the phone shell for the setup tests and gives them helpers to reach and
 * press widgets by key. A test calls showPhoneShell before any helper that looks in the navigator.
 * Actions end in settle, so that the next check reads a finished state.
 */
#include "phone_setup_fixture.h"

#include "await.h"
#include "navigation/navigator.h"
#include "platform/block_all_offer.h"
#include "screens/main_shell.h"
#include "screens/session_setup/session_start_gate.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

void PhoneSetupFixture::SetUp()
{
    ShellFixture::SetUp();
    usePhoneForm();
    // The state object's client installs the stand-in; the scripted service replaces it.
    controller();
    phone = std::make_unique<ScriptedBlockingService>();
    phone->answer(u"isUsageAccessEnabled"_s, true);
    phone->answer(u"isOverlayEnabled"_s, true);
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(16, 0)));
}

void PhoneSetupFixture::TearDown()
{
    // Both hooks are static, so a value left by one test would reach the next.
    SessionStartGate::setForTests({});
    BlockAllOffer::setForTests(false);
    ShellFixture::TearDown();
    // Released after the shell's teardown, so platform calls made on the way down still meet the
    // script.
    phone.reset();
}

MainShell *PhoneSetupFixture::showPhoneShell(const std::function<void(StorageService &)> &beforeInit)
{
    // The store is opened before the callback writes to it, and both come before signing in, so
    // the shell starts with those values in place.
    if (beforeInit) {
        StorageService &storage = StorageService::instance();
        awaitOrFail(storage.init());
        beforeInit(storage);
    }
    startSignedIn();
    MainShell *shell = showShell();
    navigator->resize(400, 860);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    settle();
    return shell;
}

void PhoneSetupFixture::settle()
{
    // Queued work can schedule deletions, so it runs first. Sending the deletions then keeps
    // closed pages from being found by key.
    drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget *PhoneSetupFixture::topContent() const
{
    Route *top = navigator->topRoute();
    return top ? top->content() : nullptr;
}

// With no route on top the result is null, just as for an unknown key.
template <typename T> T *PhoneSetupFixture::onTop(const QString &key) const
{
    QWidget *top = topContent();
    return top ? top->findChild<T *>(key) : nullptr;
}

template QWidget *PhoneSetupFixture::onTop<QWidget>(const QString &) const;
template QAbstractButton *PhoneSetupFixture::onTop<QAbstractButton>(const QString &) const;

void PhoneSetupFixture::press(const QString &key)
{
    // Searches all routes, not only the top one. The assertion leaves this helper alone, so the
    // test itself goes on after a missing key.
    auto *button = find<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    button->click();
    settle();
}

void PhoneSetupFixture::block(const QStringList &packages)
{
    // Each package goes through a toggle, so callers name only packages that are not blocked yet.
    for (const QString &package : packages)
        EXPECT_TRUE(awaitOrFail(controller().toggleAppBlocked(package))) << package.toStdString();
}
