/*
 * Extends the shell fixture with a recording browser and a published navigator, and offers helpers
 * that open and find the settings screen. SetUp() registers the URL plugin; a test then calls
 * showRootShell() before openSettingsFromGear(), which searches the navigator. TearDown()
 * withdraws the shared navigator pointer before the navigator goes.
 */
#include "settings_fixture.h"

#include "channels/plugin_registrar.h"
#include "channels/url_launcher_plugin.h"
#include "desktop/desktop_sidebar.h"
#include "navigation/account_removed_notice.h"
#include "navigation/app_keys.h"
#include "navigation/navigator.h"
#include "screens/main_shell.h"
#include "screens/settings/settings_screen.h"
#include "state/vorez_controller.h"
#include "widgets/profile_avatar_button/avatar_photo_loader.h"

#include <QAbstractButton>

void SettingsFixture::SetUp()
{
    ShellFixture::SetUp();
    AvatarPhotoLoader::resetForTests();
    m_registrar = std::make_unique<PluginRegistrar>(BinaryMessenger::host());
    m_registrar->addPlugin(std::make_unique<UrlLauncherPlugin>(m_registrar->messenger(), [this](const QUrl &url) {
        opened.append(url);
        // Read at each call through the captured fixture, so a test can start refusing links
        // midway.
        return browserAnswers;
    }));
}

void SettingsFixture::TearDown()
{
    // AppKeys was given a raw pointer, which must not outlive the navigator reset on the next
    // line.
    AppKeys::setNavigator(nullptr);
    navigator.reset();
    m_registrar.reset();
    AvatarPhotoLoader::resetForTests();
    AvatarPhotoLoader::setGoogleLogoAddressForTests({});
    ShellFixture::TearDown();
}

MainShell *SettingsFixture::showRootShell()
{
    VorezController &state = controller();
    QObject::connect(&state.accountRemoval(), &ValueNotifierBase::changed, &state, [&state] {
        const std::optional<AccountRemoval> &removal = state.accountRemoval().value();
        // A cleared removal is passed on as an empty optional instead of being skipped.
        AccountRemovedNotice::show(removal ? std::optional(removal->byUser) : std::nullopt);
    });
    MainShell *shell = showShell();
    AppKeys::setNavigator(navigator.get());
    return shell;
}

SettingsScreen *SettingsFixture::topSettings() const
{
    Route *top = navigator ? navigator->topRoute() : nullptr;
    return top ? qobject_cast<SettingsScreen *>(top->content()) : nullptr;
}

SettingsScreen *SettingsFixture::openSettingsFromGear()
{
    auto *gear = navigator->findChild<QAbstractButton *>(QStringLiteral("sidebar_settings"));
    // A gear that exists but is hidden counts as missing, since a user could not press it.
    if (!gear || !gear->isVisible())
        return nullptr;
    gear->click();
    settleAll();
    return topSettings();
}

void SettingsFixture::settleAll()
{
    drain();
    settle();
    // Answers handled by settle() can queue more work, which this second pass runs.
    drain();
}
