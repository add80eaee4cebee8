/*
 * Joins the UI's method channel to the desktop bridge in both directions. Incoming calls are told
 * apart by name in handle, which passes their arguments to the bridge and answers through the
 * reply. In the other direction, the constructor fills two callbacks of the bridge that forward
 * its events as channel calls.
 */
#include "ui_channel.h"

#include "channel_arguments.h"
#include "desktop_bridge.h"

UiChannel::UiChannel(DesktopBridge &bridge, BinaryMessenger &messenger)
    : m_bridge(bridge)
    , m_channel(name, messenger)
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) { handle(call, reply); });
    // Both are sent without waiting for an answer.
    m_bridge.onMiniMode = [this](bool enabled) {
        m_channel.invokeMethod(QStringLiteral("onMiniMode"), EncodableMap{{u"enabled", enabled}});
    };
    m_bridge.onTrayCommand = [this](const QString &command) {
        m_channel.invokeMethod(QStringLiteral("onTrayCommand"), EncodableMap{{u"command", command}});
    };
}

UiChannel::~UiChannel()
{
    // The callbacks and the call handler capture this, and the bridge outlives the channel object
    // as a mere reference, so all three are cleared before the members go.
    m_bridge.onMiniMode = nullptr;
    m_bridge.onTrayCommand = nullptr;
    m_channel.setMethodCallHandler({});
}

void UiChannel::handle(const MethodCall &call, const MethodReply &reply)
{
    const ChannelArguments arguments(call.arguments);
    if (call.method == u"setMiniMode") {
        reply.success(setMiniMode(arguments));
    } else if (call.method == u"startDrag") {
        // Answered first: the move runs until the mouse button is released.
        reply.success();
        m_bridge.startDrag();
    } else if (call.method == u"notify") {
        m_bridge.notify(arguments.readString(u"title"), arguments.readString(u"body"));
        reply.success();
    } else if (call.method == u"setTrayStatus") {
        m_bridge.setTrayStatus(arguments.readString(u"status"), arguments.optBool(u"session"));
        reply.success();
    } else {
        reply.notImplemented();
    }
}

EncodableValue UiChannel::setMiniMode(const ChannelArguments &arguments)
{
    // A missing enabled flag counts as false and therefore leaves mini mode. A missing width or
    // height falls back to 380 by 88.
    if (arguments.readBool(u"enabled", false)) {
        return m_bridge.enterMiniMode(
            arguments.readNumber(u"width", defaultMiniWidth), arguments.readNumber(u"height", defaultMiniHeight));
    }
    m_bridge.leaveMiniMode(false);
    m_bridge.showHostWindow();
    // The answer is the bridge's state read after the change, not the value that was asked for.
    return m_bridge.miniMode();
}
