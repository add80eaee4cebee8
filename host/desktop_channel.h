#pragma once

#include "channels/method_channel.h"
#include "platform/window_identity.h"

#include <QString>

class ChannelArguments;
class DesktopBridge;

// "com.kestrova.app/desktop": the application's calls for native services, dispatched from a
// name-to-handler table. Every call is answered before its handler returns and never with an
// error; an unknown method is not implemented.
class DesktopChannel final
{
public:
    static inline const QString name = QStringLiteral("com.kestrova.app/desktop");
    // An icon size outside this range is taken as 96 before anything is allocated.
    static constexpr int defaultIconSize = 96;
    static constexpr int minIconSize = 16;
    static constexpr int maxIconSize = 256;

    DesktopChannel(DesktopBridge &bridge, BinaryMessenger &messenger);
    ~DesktopChannel();
    DesktopChannel(const DesktopChannel &) = delete;
    DesktopChannel &operator=(const DesktopChannel &) = delete;

    // The window description {exe, original, path, pid, hwnd, aliases}.
    static EncodableValue identityValue(const WindowIdentity &identity);

private:
    using Handler = EncodableValue (DesktopChannel::*)(const ChannelArguments &);
    void handle(const MethodCall &call, const MethodReply &reply);

    EncodableValue listApps(const ChannelArguments &arguments);
    EncodableValue getIcons(const ChannelArguments &arguments);
    EncodableValue getForeground(const ChannelArguments &arguments);
    EncodableValue blockWindow(const ChannelArguments &arguments);
    EncodableValue restoreWindow(const ChannelArguments &arguments);
    EncodableValue getIdleSeconds(const ChannelArguments &arguments);
    EncodableValue showWindow(const ChannelArguments &arguments);
    EncodableValue setQuitAllowed(const ChannelArguments &arguments);
    EncodableValue setTrayTooltip(const ChannelArguments &arguments);
    EncodableValue setLaunchAtStartup(const ChannelArguments &arguments);
    EncodableValue getLaunchAtStartup(const ChannelArguments &arguments);
    EncodableValue isPackaged(const ChannelArguments &arguments);
    EncodableValue getProxy(const ChannelArguments &arguments);
    EncodableValue setProxy(const ChannelArguments &arguments);
    EncodableValue launchApp(const ChannelArguments &arguments);

    DesktopBridge &m_bridge;
    MethodChannel m_channel;
};
