/*
 * Answers the application's method calls by looking up the method name in a table and running the
 * handler found there. A handler reads its arguments through ChannelArguments, asks the bridge or
 * its platform, and returns a value that goes out as a success; failure shows only in that value,
 * as false or an empty one. In the other direction, the bridge's foreground callback is sent on as
 * a call to the application. Text crosses between the platform's UTF-8 and QString on the way.
 */
#include "desktop_channel.h"

#include "catalog.h"
#include "channel_arguments.h"
#include "desktop_bridge.h"
#include "host_text.h"
#include "proxy_settings_map.h"

#include <map>

namespace {

// A text that is not valid UTF-8 stays in as an empty string, so the list keeps its length.
EncodableValue stringList(const std::vector<std::string> &texts)
{
    EncodableList list;
    for (const std::string &text : texts)
        list.emplace_back(hostText::fromUtf8(text));
    return list;
}

} // namespace

DesktopChannel::DesktopChannel(DesktopBridge &bridge, BinaryMessenger &messenger)
    : m_bridge(bridge)
    , m_channel(name, messenger)
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) { handle(call, reply); });
    m_bridge.onForeground = [this](const WindowIdentity &identity) {
        // Sent without waiting for an answer.
        m_channel.invokeMethod(QStringLiteral("onForeground"), identityValue(identity));
    };
}

DesktopChannel::~DesktopChannel()
{
    // The bridge is only referenced and may live on; its callback captures this and must not
    // outlast the channel.
    m_bridge.onForeground = nullptr;
    m_channel.setMethodCallHandler({});
}

void DesktopChannel::handle(const MethodCall &call, const MethodReply &reply)
{
    // Built once, at the first call. Names must match exactly, including case.
    static const std::map<QString, Handler> handlers = {
        {QStringLiteral("listApps"), &DesktopChannel::listApps},
        {QStringLiteral("getIcons"), &DesktopChannel::getIcons},
        {QStringLiteral("getForeground"), &DesktopChannel::getForeground},
        {QStringLiteral("blockWindow"), &DesktopChannel::blockWindow},
        {QStringLiteral("restoreWindow"), &DesktopChannel::restoreWindow},
        {QStringLiteral("getIdleSeconds"), &DesktopChannel::getIdleSeconds},
        {QStringLiteral("showWindow"), &DesktopChannel::showWindow},
        {QStringLiteral("setQuitAllowed"), &DesktopChannel::setQuitAllowed},
        {QStringLiteral("setTrayTooltip"), &DesktopChannel::setTrayTooltip},
        {QStringLiteral("setLaunchAtStartup"), &DesktopChannel::setLaunchAtStartup},
        {QStringLiteral("getLaunchAtStartup"), &DesktopChannel::getLaunchAtStartup},
        {QStringLiteral("isPackaged"), &DesktopChannel::isPackaged},
        {QStringLiteral("getProxy"), &DesktopChannel::getProxy},
        {QStringLiteral("setProxy"), &DesktopChannel::setProxy},
        {QStringLiteral("launchApp"), &DesktopChannel::launchApp},
    };
    const auto found = handlers.find(call.method);
    if (found == handlers.end()) {
        reply.notImplemented();
        return;
    }
    // The temporary arguments refer to call.arguments and end with this statement, so a handler
    // must not keep them.
    reply.success((this->*found->second)(ChannelArguments(call.arguments)));
}

// Serves both the getForeground answer and the onForeground call, so the two have one shape. hwnd
// goes out as a 64-bit integer, which readWindowHandle accepts when the application hands it back.
EncodableValue DesktopChannel::identityValue(const WindowIdentity &identity)
{
    return EncodableMap{
        {u"exe", hostText::fromUtf8(identity.exe)},
        {u"original", hostText::fromUtf8(identity.original)},
        {u"path", hostText::fromUtf8(identity.path)},
        {u"pid", EncodableValue::int64(identity.pid)},
        {u"hwnd", EncodableValue::int64(static_cast<qint64>(identity.window))},
        {u"aliases", stringList(identity.aliases)},
    };
}

EncodableValue DesktopChannel::listApps(const ChannelArguments &)
{
    // The catalogue lives for one call. The installed programs must be added before the windows: a
    // program met again keeps its first path and icon, so the other order would let a window's
    // entry decide them.
    Catalog catalog;
    Platform &platform = m_bridge.platform();
    for (const CatalogEntry &entry : platform.installedPrograms())
        catalog.addInstalled(entry);
    for (const CatalogEntry &entry : platform.windowPrograms())
        catalog.addWindowProgram(entry);
    EncodableList list;
    for (const CatalogEntry &entry : catalog.entries()) {
        list.emplace_back(EncodableMap{
            {u"exe", hostText::fromUtf8(entry.exe)},
            {u"name", hostText::fromUtf8(entry.name)},
            {u"path", hostText::fromUtf8(entry.path)},
            {u"icon", hostText::fromUtf8(entry.icon)},
            {u"aliases", stringList(entry.aliases)},
        });
    }
    return list;
}

EncodableValue DesktopChannel::getIcons(const ChannelArguments &arguments)
{
    int size = arguments.readInt32(u"size", defaultIconSize);
    // A size out of range is not moved to the nearest bound: 300 becomes 96, not 256. A size sent
    // as a 64-bit integer also reads as 96.
    if (size < minIconSize || size > maxIconSize)
        size = defaultIconSize;
    EncodableMap icons;
    const EncodableMap *items = arguments.readMap(u"items");
    if (!items)
        return icons;
    for (const auto &[id, source] : *items) {
        // Each icon is returned under the id it was asked for. An entry whose path is not text, or
        // whose icon comes back empty, is left out, so the application must take a missing id as
        // no icon.
        const std::optional<QString> path = source.asString();
        if (!path)
            continue;
        const std::vector<std::uint8_t> png = m_bridge.platform().programIconPng(hostText::toUtf8(*path), size);
        // QByteArray copies the bytes, so the answer does not depend on png, which ends with this
        // pass.
        if (!png.empty())
            icons.append(id, QByteArray(reinterpret_cast<const char *>(png.data()), qsizetype(png.size())));
    }
    return icons;
}

EncodableValue DesktopChannel::getForeground(const ChannelArguments &)
{
    const std::optional<WindowIdentity> identity = m_bridge.foreground();
    return identity ? identityValue(*identity) : EncodableValue();
}

EncodableValue DesktopChannel::blockWindow(const ChannelArguments &arguments)
{
    // A missing or mistyped handle reads as 0: nothing is minimized and the answer is false, yet
    // the host window still comes forward.
    return m_bridge.blockWindow(arguments.readWindowHandle());
}

EncodableValue DesktopChannel::restoreWindow(const ChannelArguments &arguments)
{
    return m_bridge.restoreWindow(arguments.readWindowHandle());
}

EncodableValue DesktopChannel::getIdleSeconds(const ChannelArguments &)
{
    // When the platform cannot tell the idle time, the answer is 0, the same as for a user active
    // just now.
    return EncodableValue::int64(m_bridge.platform().idleSeconds().value_or(0));
}

EncodableValue DesktopChannel::showWindow(const ChannelArguments &)
{
    m_bridge.showHostWindow();
    return true;
}

EncodableValue DesktopChannel::setQuitAllowed(const ChannelArguments &arguments)
{
    // A missing or mistyped flag leaves the current one alone; a default here would change it
    // unasked.
    if (const std::optional<bool> allowed = arguments.optBool(u"allowed"))
        m_bridge.setQuitAllowed(*allowed);
    return {};
}

EncodableValue DesktopChannel::setTrayTooltip(const ChannelArguments &arguments)
{
    if (const std::optional<QString> text = arguments.optString(u"text"))
        m_bridge.setTrayTooltip(*text);
    return {};
}

EncodableValue DesktopChannel::setLaunchAtStartup(const ChannelArguments &arguments)
{
    Platform &platform = m_bridge.platform();
    // A packaged install answers false without a write. Elsewhere a missing or mistyped flag
    // counts as false and asks for the launch to be switched off.
    return !platform.isPackagedInstall() && platform.setLaunchAtStartup(arguments.readBool(u"enabled", false));
}

EncodableValue DesktopChannel::getLaunchAtStartup(const ChannelArguments &)
{
    Platform &platform = m_bridge.platform();
    return !platform.isPackagedInstall() && platform.isLaunchAtStartupEnabled();
}

EncodableValue DesktopChannel::isPackaged(const ChannelArguments &)
{
    return m_bridge.platform().isPackagedInstall();
}

EncodableValue DesktopChannel::getProxy(const ChannelArguments &)
{
    const std::optional<ProxySettings> settings = m_bridge.platform().readProxySettings();
    return settings ? proxySettingsMap::toValue(*settings) : EncodableValue();
}

EncodableValue DesktopChannel::setProxy(const ChannelArguments &arguments)
{
    std::optional<ProxySettings> restoreOnExit;
    // Anything but a map counts as no copy, and a successful setProxy then also drops a copy held
    // from before.
    if (const EncodableValue *held = arguments.find(u"restoreOnExit"); held && held->asMap())
        restoreOnExit = proxySettingsMap::fromValue(*held);
    // The new settings lie at the top level of the arguments, beside restoreOnExit, so the whole
    // value is read.
    return m_bridge.setProxy(proxySettingsMap::fromValue(arguments.value()), restoreOnExit);
}

EncodableValue DesktopChannel::launchApp(const ChannelArguments &arguments)
{
    // Without a path nothing is started and the answer is false.
    const std::optional<QString> path = arguments.optString(u"path");
    return path && m_bridge.platform().launchApp(hostText::toUtf8(*path));
}
