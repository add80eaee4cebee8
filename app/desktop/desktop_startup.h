#pragma once

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QString>

// The desktop services' start-up once the state object is ready: who owns them, how they reach
// each other and the window client, and the loopback servers.
namespace DesktopStartup {

// The bridge learns the signed-in user, the blocker reports sites through a notification, the
// blocking engine publishes sessions to the bridge and notifies through the window client.
void wire(std::function<std::optional<QString>()> signedInUserId);

// The start of the loopback servers, in order, each step failing on its own.
struct ServerSteps
{
    std::function<QCoro::Task<void>()> startBridge;
    // Binds, serves and repairs a setting left behind by an earlier run.
    std::function<QCoro::Task<void>()> startBlocker;
    // Makes the blocker follow the bridge's active domains from now on.
    std::function<void()> followDomains;
};
ServerSteps serverSteps();

// A failing bridge never keeps the blocker from starting; the blocker follows the bridge's
// domains only once it has started. Never throws.
QCoro::Task<void> startServers(ServerSteps steps);

} // namespace DesktopStartup
