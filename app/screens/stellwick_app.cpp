/*
 * Builds the root widget and keeps it in step with the controller. Each change signal runs
 * refresh(), which applies the theme and then chooses the navigator's home page. Both steps
 * remember what they last applied, so a change that touches neither has no effect here.
 */
#include "screens/stellwick_app.h"

#include "desktop/block_prompt_overlay.h"
#include "desktop/mini_timer/desktop_mini_host.h"
#include "desktop/shell_reads.h"
#include "navigation/app_keys.h"
#include "navigation/app_screens.h"
#include "navigation/navigator.h"
#include "platform/platform_caps.h"
#include "screens/main_shell.h"
#include "state/vorez_controller.h"
#include "ui/app_theme.h"
#include "ui/theme_fade.h"

#include <QStackedLayout>
#include <QVBoxLayout>

StellwickApp::StellwickApp(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_navigator(new Navigator)
{
    setObjectName(QStringLiteral("stellwick_app"));
    setWindowTitle(QStringLiteral("Stellwick"));
    // Registered before refresh() builds the first page, so code run by that page already finds
    // the navigator.
    AppKeys::setNavigator(m_navigator);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (PlatformCaps::isDesktop()) {
        auto *layers = new QWidget;
        layers->setObjectName(QStringLiteral("desktop_layers"));
        auto *stack = new QStackedLayout(layers);
        // StackAll keeps both layers visible at once; the default mode would show just the current
        // one.
        stack->setStackingMode(QStackedLayout::StackAll);
        m_promptOverlay = new DesktopPromptLayer;
        stack->addWidget(m_navigator);
        stack->addWidget(m_promptOverlay);
        m_miniTimerHost = new DesktopMiniHost(m_controller, layers);
        outer->addWidget(m_miniTimerHost);
    } else {
        outer->addWidget(m_navigator);
    }
    AppTheme::followInApplication();
    connect(&m_controller, &ChangeNotifier::changed, this, &StellwickApp::refresh);
    // Sets the first theme and page without waiting for a change signal.
    refresh();
}

void StellwickApp::applyTheme()
{
    const bool dark = m_controller.isDarkMode();
    // m_dark starts empty, and an empty optional equals neither true nor false, so the first call
    // gets past this check.
    if (dark == m_dark)
        return;
    // The first theme is not a change; later ones cross-fade from the old colours.
    if (m_dark && isVisible())
        ThemeFade::over(this);
    m_dark = dark;
    setFont((dark ? AppTheme::darkTheme() : AppTheme::lightTheme()).font());
    update();
}

void StellwickApp::refresh()
{
    applyTheme();
    Home home = Home::shell;
    if (!ShellReads::hasUser(m_controller))
        home = Home::signIn;
    else if (!m_controller.onboardingCompleted())
        home = Home::onboarding;
    // Without this return, each controller change would replace the current page with a new one.
    if (home == m_home)
        return;
    // Stored before the page is built, so a change signal raised while building it doesn't build
    // it a second time.
    m_home = home;
    switch (home) {
    case Home::signIn:
        m_navigator->setHome(AppScreens::auth(AppScreens::AuthForm::signIn, {}));
        break;
    case Home::onboarding:
        m_navigator->setHome(AppScreens::onboarding());
        break;
    case Home::shell:
        m_navigator->setHome(new MainShell(m_controller));
        break;
    }
}
