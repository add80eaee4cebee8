/*
 * Prepares the process-wide state that tests of the main window share, on top of
 * ControllerFixture. A test calls one of the start methods to initialise the controller, then
 * showShell, and only after that resizeShell, which uses the navigator made there.
 */
#include "shell_fixture.h"

#include "await.h"
#include "desktop/desktop_window.h"
#include "models/user_profile.h"
#include "navigation/navigator.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "screens/main_shell.h"
#include "screenshots.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

#include <QCoreApplication>
#include <QLocale>
#include <QWidget>

void ShellFixture::SetUp()
{
    ControllerFixture::SetUp();
    // Fixed, so that texts formatted with the default locale do not vary with the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DesktopWindow::resetForTests();
    ExtensionBridge::resetForTests();
    WebsiteBlocker::resetForTests(nullptr);
    uiHost = std::make_unique<FakeUiHost>();
}

void ShellFixture::TearDown()
{
    // The navigator goes first, while the host and the controller are still there.
    navigator.reset();
    uiHost.reset();
    WebsiteBlocker::resetForTests(nullptr);
    ExtensionBridge::resetForTests();
    DesktopWindow::resetForTests();
    ControllerFixture::TearDown();
    // The theme is global: a test that ran light must not hand it to the next.
    AppColors::setDark(true);
}

void ShellFixture::startSignedIn(bool dark, const QString &name)
{
    const QString email = signIn();
    UserProfile profile;
    profile.id = QStringLiteral("u1");
    profile.email = email;
    profile.name = name;
    profile.isOnboarded = true;
    // Everything is stored before the controller's init, so that its start finds a signed-in user.
    StorageService &storage = StorageService::instance();
    awaitOrFail(storage.init());
    awaitOrFail(storage.saveUserProfile(profile.toJson()));
    awaitOrFail(storage.setOnboardingCompleted(true));
    awaitOrFail(storage.saveDarkMode(dark));
    awaitOrFail(controller().init());
    drain();
}

void ShellFixture::startSignedOut()
{
    awaitOrFail(controller().init());
    drain();
}

MainShell *ShellFixture::showShell()
{
    navigator = std::make_unique<Navigator>();
    auto *shell = new MainShell(controller());
    navigator->setHome(shell);
    navigator->resize(1200, 760);
    navigator->show();
    return shell;
}

void ShellFixture::resizeShell(int width, int height)
{
    navigator->resize(width, height);
    drain();
    // Plain event processing can leave deferred deletes pending, so they are delivered here; the
    // second drain handles what the deletions caused.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
}
