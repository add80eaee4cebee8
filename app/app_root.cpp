#include "app_root.h"

#include "debug_log.h"
#include "desktop/desktop_startup.h"
#include "desktop/shell_reads.h"
#include "navigation/account_removed_notice.h"
#include "platform/platform_caps.h"
#include "screens/stellwick_app.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"

#include <exception>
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

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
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
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(uiErrorHook);

    VorezController &controller = VorezController::instance();
    // In place before init, so a removal published during start-up is seen.
    QObject::connect(&controller, &VorezController::accountRemovalChanged, &controller,
        [&controller] { AccountRemovedNotice::show(ShellReads::accountRemoval(controller)); });

    // The window appears whatever init reports: each of its steps guards itself, and a failure
    // that still gets through is logged.
    std::exception_ptr failure;
    try {
        auto init = controller.init();
        co_await init;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        debugLog(QStringLiteral("[Startup] init error: ") + errorText(failure));

    if (PlatformCaps::isDesktop()) {
        DesktopStartup::wire([&controller] { return ShellReads::userId(controller); });
        DesktopStartup::startServers(DesktopStartup::serverSteps());
    }
    if (host)
        mount(host, controller);
}
