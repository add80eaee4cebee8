/*
 * Connects the desktop singletons through callbacks and then starts the loopback servers one after
 * the other. wire() only installs the callbacks; serverSteps() packs the real start calls as
 * functions, and startServers() runs whatever steps it is given, so the order and the error
 * handling do not depend on the real servers.
 */
#include "desktop/desktop_startup.h"

#include "debug_log.h"
#include "desktop/desktop_window.h"
#include "desktop/website_blocked_notice.h"
#include "navigation/startup_step.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"

namespace DesktopStartup {

void wire(std::function<std::optional<QString>()> signedInUserId)
{
    ExtensionBridge::instance().setOwner(std::move(signedInUserId));
    DesktopWindow::instance().start();
    // The session's end is read when a site is blocked, not when the callback is installed.
    WebsiteBlocker::instance().setOnSiteBlocked(
        [](const QString &site) { notifyWebsiteBlocked(site, ExtensionBridge::instance().sessionEndsAt()); });
    DesktopBlockingChannel &engine = DesktopBlockingChannel::instance();
    engine.setPublishSession([](bool active, qint64 endsAt, const QStringList &sites, bool strict) {
        ExtensionBridge::instance().publishSession(active, endsAt, sites, strict);
    });
    engine.setNotify([](QString title, QString body) {
        return DesktopWindow::instance().notify(std::move(title), std::move(body));
    });
}

ServerSteps serverSteps()
{
    return {
        [] { return ExtensionBridge::instance().start(); },
        [] { return WebsiteBlocker::instance().start(); },
        [] {
            ExtensionBridge &bridge = ExtensionBridge::instance();
            WebsiteBlocker &blocker = WebsiteBlocker::instance();
            const auto follow = [&bridge, &blocker] { blocker.setDomains(bridge.activeDomains()); };
            QObject::connect(&bridge, &ChangeNotifier::changed, &blocker, follow);
            // The connection covers later changes only, so this call hands over the domains that
            // are active already.
            follow();
        },
    };
}

// The steps are taken by value so that the functions live in the coroutine's frame across both
// waits.
QCoro::Task<void> startServers(ServerSteps steps)
{
    auto bridge = runStartupStep(steps.startBridge);
    const std::optional<QString> bridgeError = co_await bridge;
    if (bridgeError)
        debugLog(QStringLiteral("[ExtensionBridge] start error: ") + *bridgeError);
    auto blocker = runStartupStep(steps.startBlocker);
    const std::optional<QString> blockerError = co_await blocker;
    if (blockerError) {
        debugLog(QStringLiteral("[WebsiteBlocker] start error: ") + *blockerError);
        // Without a running blocker there is nothing to hand domains to, so the last step is
        // skipped.
        co_return;
    }
    steps.followDomains();
}

} // namespace DesktopStartup
