#include "app_root.h"

#include "debug_log.h"
#include "desktop/desktop_file_hands.h"
#include "desktop/desktop_startup.h"
#include "desktop/shell_reads.h"
#include "games/views/adaptive_games/adaptive_games.h"
#include "games/views/connections/connections_registration.h"
#include "games/views/memory_grid/memory_grid_registration.h"
#include "games/views/object_tracking/tracking_registration.h"
#include "games/views/quiz_level/quiz_level_registration.h"
#include "games/views/schulte_table/schulte_registration.h"
#include "games/views/word_recall/word_recall_registration.h"
#include "navigation/account_removed_notice.h"
#include "navigation/startup_step.h"
#include "platform/clock_format.h"
#include "platform/phone_notes_stand_in.h"
#include "platform/platform_caps.h"
#include "screens/main_shell.h"
#include "screens/onboarding/onboarding_screen.h"
#include "screens/onboarding/vorez_onboarding_host.h"
#include "screens/stellwick_app.h"
#include "services/ad_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"

#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's warnings and errors are printed as before and also kept in the debug log.
void uiErrorHook(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        debugLog(QStringLiteral("[UiError] ") + message);
    if (previousHandler)
        previousHandler(type, context, message);
}

void mount(QWidget *window, VorezController &controller)
{
    if (!window->layout())
        new QVBoxLayout(window);
    window->layout()->setContentsMargins(0, 0, 0, 0);
    window->layout()->addWidget(new StellwickApp(controller));
}

} // namespace

QCoro::Task<void> buildAppRoot(QWidget *window, QStringList arguments)
{
    Q_UNUSED(arguments);
    const QPointer<QWidget> host = window;
    Fonts::load();
    registerQuizLevelGames();
    registerConnectionsGame();
    registerMemoryGridGame();
    registerWordRecallGame();
    registerTrackingGame();
    registerSchulteGame();
    registerAdaptiveGames();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    static const bool hooked = [] {
        previousHandler = qInstallMessageHandler(uiErrorHook);
        return true;
    }();
    Q_UNUSED(hooked);

    // This machine has no phone platform: the phone form's file services are the desktop's own.
    if (!PlatformCaps::isDesktop())
        PhoneNotesStandIn::install(DesktopFileHandsKit::make());
    VorezController &controller = VorezController::instance();
    VorezOnboardingHost::install();
    OnboardingScreen::setShellFactory([] { return new MainShell(VorezController::instance()); });
    // In place before init, so a removal published during start-up is seen.
    QObject::connect(&controller.accountRemoval(), &ValueNotifierBase::changed, &controller, [&controller] {
        const std::optional<AccountRemoval> &removal = controller.accountRemoval().value();
        AccountRemovedNotice::show(removal ? std::optional(removal->byUser) : std::nullopt);
    });

    // The window appears whatever init reports: each of its steps guards itself, and a failure
    // that still gets through is logged.
    auto init = runStartupStep([&controller] { return controller.init(); });
    const std::optional<QString> failure = co_await init;
    if (failure)
        debugLog(QStringLiteral("[Startup] init error: ") + *failure);

    if (PlatformCaps::isDesktop()) {
        DesktopStartup::wire([&controller] { return ShellReads::userId(controller); });
        DesktopStartup::startServers(DesktopStartup::serverSteps());
    }
    if (host)
        mount(host, controller);
    // The phone form's ads are started once the root view is up; nothing waits for them.
    if (PlatformCaps::hasAds())
        guarded(AdService::instance().initialize(), QStringLiteral("[AdService] init error: "));
    // The locale stays en_US for the texts that are fixed in English; only clock times take the
    // system's 24-hour preference.
    ClockFormat::instance().followSystem();
}
