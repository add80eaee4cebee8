#include "engine.h"

#include "app_entry.h"
#include "app_paths.h"
#include "channels/binary_messenger.h"
#include "channels/plugin_registrar.h"
#include "channels/url_launcher_plugin.h"
#include "debug_log.h"
#include "memory_policy.h"
#include "quit_signals.h"

#include <QApplication>
#include <QLibrary>

Engine::Engine(int &argc, char **argv)
{
    MemoryPolicy::keepFreedMemory();
    QCoreApplication::setOrganizationName(AppPaths::companyName);
    QCoreApplication::setApplicationName(AppPaths::productName);
    m_app = std::make_unique<QApplication>(argc, argv);
    // Closing the window hides it to the tray; only an explicit quit ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    m_quitSignals = std::make_unique<QuitSignals>();
    DebugLog::enableFile(AppPaths::dataDir() + QStringLiteral("/stellwick.log"));
    m_plugins = std::make_unique<PluginRegistrar>(BinaryMessenger::host());
    UrlLauncherPlugin::registerWith(*m_plugins);
}

Engine::~Engine()
{
    // The application library's objects must go before the library is unloaded; it stays
    // mapped until the process ends.
    m_quitSignals.reset();
}

QString Engine::appLibraryPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/libapp.so");
}

bool Engine::startApp(QWidget *window)
{
    m_appLibrary = std::make_unique<QLibrary>(appLibraryPath());
    if (!m_appLibrary->load()) {
        debugLog(QStringLiteral("Failed to load the application code: ") + m_appLibrary->errorString());
        return false;
    }
    const auto entry = reinterpret_cast<AppEntryFunction>(m_appLibrary->resolve(appEntrySymbol));
    if (!entry) {
        debugLog(QStringLiteral("The application code has no entry: ") + m_appLibrary->errorString());
        return false;
    }
    entry(AppEntryArgs{window, QCoreApplication::arguments()});
    return true;
}

int Engine::exec()
{
    const int code = QApplication::exec();
    // Work cut short at quit (host calls, aborted requests) resumes on a last few turns of the
    // loop, so nothing is left waiting for a reply that can no longer come.
    BinaryMessenger::closeLink();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    return code;
}
