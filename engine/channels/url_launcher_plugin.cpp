/*
 * Answers launch calls on its channel: the constructor installs handle as the channel's handler,
 * and handle checks the link before passing it to the opener.
 */
#include "url_launcher_plugin.h"

#include "plugin_registrar.h"

#include <QDesktopServices>

namespace {

bool isLaunchable(const QUrl &url)
{
    // QUrl keeps the scheme in lower case.
    const QString scheme = url.scheme();
    // Only the listed schemes pass, so a file link, for instance, never reaches the opener.
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

} // namespace

UrlLauncherPlugin::UrlLauncherPlugin(BinaryMessenger &messenger, Opener opener)
    : m_channel(channelName, messenger)
    , m_opener(std::move(opener))
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) { handle(call, reply); });
}

UrlLauncherPlugin::~UrlLauncherPlugin()
{
    // The handler captures this, so it is taken off before the members go.
    m_channel.setMethodCallHandler({});
}

void UrlLauncherPlugin::registerWith(PluginRegistrar &registrar)
{
    registrar.addPlugin(std::make_unique<UrlLauncherPlugin>(registrar.messenger()));
}

UrlLauncherPlugin::Opener UrlLauncherPlugin::systemOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

void UrlLauncherPlugin::handle(const MethodCall &call, const MethodReply &reply) const
{
    if (call.method != launchMethod) {
        reply.notImplemented();
        return;
    }
    const std::optional<QString> text = call.arguments[u"url"].asString();
    // StrictMode leaves malformed text invalid instead of repairing it, which isLaunchable then
    // refuses.
    const QUrl url(text.value_or(QString()), QUrl::StrictMode);
    // The opener runs only when both checks pass, and its own answer becomes the reply.
    reply.success(text && isLaunchable(url) && m_opener(url));
}
