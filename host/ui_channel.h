#pragma once

#include "channels/method_channel.h"

#include <QString>

class ChannelArguments;
class DesktopBridge;

// "com.kestrova.app/desktop_ui": mini mode, dragging the mini window, notifications and the
// tray status; and the host's calls back, "onMiniMode" and "onTrayCommand".
class UiChannel final
{
public:
    static inline const QString name = QStringLiteral("com.kestrova.app/desktop_ui");
    static constexpr double defaultMiniWidth = 380;
    static constexpr double defaultMiniHeight = 88;

    UiChannel(DesktopBridge &bridge, BinaryMessenger &messenger);
    ~UiChannel();
    UiChannel(const UiChannel &) = delete;
    UiChannel &operator=(const UiChannel &) = delete;

private:
    void handle(const MethodCall &call, const MethodReply &reply);
    EncodableValue setMiniMode(const ChannelArguments &arguments);

    DesktopBridge &m_bridge;
    MethodChannel m_channel;
};
