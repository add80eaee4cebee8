/*
 * Carries calls both ways over one method channel: start() installs the handler for what the host
 * reports, and the coroutines send requests to the host. A failed request is at most logged, so
 * callers cannot tell it from a success. The mini-mode flag has two sources, setMini() here and
 * onMiniMode from the host, and both go through setMiniMode(), which signals real changes only.
 */
#include "desktop/desktop_window.h"

#include "channels/binary_messenger.h"
#include "channels/method_channel.h"
#include "debug_log.h"

#include <QTimer>

namespace {

MethodChannel channel()
{
    return MethodChannel(DesktopWindow::channelName, BinaryMessenger::app());
}

// Turns a result into log text, or none on success. A code "busy" with the message "try later"
// gives "busy: try later"; with an empty message it gives just "busy".
std::optional<QString> failureOf(const MethodResult &result)
{
    if (result.isSuccess())
        return std::nullopt;
    if (result.isNotImplemented())
        return QStringLiteral("not implemented");
    return result.errorMessage().isEmpty() ? result.errorCode()
                                           : result.errorCode() + QStringLiteral(": ") + result.errorMessage();
}

EncodableMap sizeArguments(bool enabled, QSizeF size)
{
    return EncodableMap{{u"enabled", enabled}, {u"width", size.width()}, {u"height", size.height()}};
}

} // namespace

DesktopWindow &DesktopWindow::instance()
{
    static DesktopWindow window;
    return window;
}

void DesktopWindow::resetForTests()
{
    DesktopWindow &window = instance();
    // Tested before the flag is cleared below, so the handler is removed only if start() installed
    // one. The fields are reset directly and no signal goes out.
    if (window.m_started)
        channel().setMethodCallHandler({});
    window.m_started = false;
    window.m_miniMode = false;
    window.m_lastStatus.reset();
    window.m_lastSession.reset();
}

void DesktopWindow::start()
{
    if (m_started)
        return;
    m_started = true;
    channel().setMethodCallHandler([this](const MethodCall &call, MethodReply reply) { handle(call, reply); });
}

void DesktopWindow::handle(const MethodCall &call, const MethodReply &reply)
{
    if (call.method == u"onMiniMode") {
        setMiniMode(call.arguments[u"enabled"].asBool() == true);
    } else if (call.method == u"onTrayCommand") {
        const std::optional<QString> command = call.arguments[u"command"].asString();
        if (command == u"mini")
            emitLater(TrayCommand::showMiniTimer);
        else if (command == u"park")
            emitLater(TrayCommand::parkThought);
    }
    // Unknown methods and commands are also answered with success, and are otherwise ignored.
    reply.success();
}

void DesktopWindow::emitLater(TrayCommand command)
{
    // A zero timer fires from the event loop, after handle() has replied, so a receiver's work
    // cannot hold up the host's call.
    QTimer::singleShot(0, this, [this, command] { Q_EMIT trayCommand(command); });
}

void DesktopWindow::setMiniMode(bool miniMode)
{
    // Stops a second signal when the host reports a mode that setMini() has already set.
    if (m_miniMode == miniMode)
        return;
    m_miniMode = miniMode;
    Q_EMIT miniModeChanged(miniMode);
}

QCoro::Task<void> DesktopWindow::notify(QString title, QString body)
{
    auto call = channel().invokeMethod(
        QStringLiteral("notify"), EncodableMap{{u"title", std::move(title)}, {u"body", std::move(body)}});
    const MethodResult result = co_await call;
    if (const std::optional<QString> failure = failureOf(result))
        debugLog(QStringLiteral("[DesktopWindow] notify: ") + *failure);
}

QCoro::Task<void> DesktopWindow::setMini(bool enabled, QSizeF size)
{
    // Entering swaps the interface at once; leaving waits for the host so the window is back first.
    if (enabled)
        setMiniMode(true);
    auto call = channel().invokeMethod(QStringLiteral("setMiniMode"), sizeArguments(enabled, size));
    const MethodResult result = co_await call;
    if (const std::optional<QString> failure = failureOf(result))
        debugLog(QStringLiteral("[DesktopWindow] setMiniMode: ") + *failure);
    // Runs after a failed call too, so the interface leaves mini mode whatever the host answered.
    if (!enabled)
        setMiniMode(false);
}

QCoro::Task<void> DesktopWindow::startDrag()
{
    auto call = channel().invokeMethod(QStringLiteral("startDrag"));
    co_await call;
}

QCoro::Task<void> DesktopWindow::requestParkThought()
{
    auto leave = setMini(false);
    co_await leave;
    // setMini() logs failures instead of passing them on, so the command is sent even if the host
    // could not restore the window.
    Q_EMIT trayCommand(TrayCommand::parkThought);
}

QCoro::Task<void> DesktopWindow::setTrayStatus(QString status, bool session)
{
    if (m_lastStatus == status && m_lastSession == session)
        co_return;
    // Recorded before the wait, so an equal call made meanwhile is dropped. The copy must also
    // come before status is moved into the arguments.
    m_lastStatus = status;
    m_lastSession = session;
    auto call = channel().invokeMethod(
        QStringLiteral("setTrayStatus"), EncodableMap{{u"status", std::move(status)}, {u"session", session}});
    co_await call;
}
