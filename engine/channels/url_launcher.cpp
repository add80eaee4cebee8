/*
 * Sends the link over the plug-in's method channel, awaits the reply and reduces it to a bool,
 * logging when no plug-in answers or the reply is an error.
 */
#include "url_launcher.h"

#include "binary_messenger.h"
#include "debug_log.h"
#include "method_channel.h"
#include "url_launcher_plugin.h"

QCoro::Task<bool> UrlLauncher::launch(QUrl url)
{
    const MethodChannel channel(UrlLauncherPlugin::channelName, BinaryMessenger::app());
    QCoro::Task<MethodResult> launching = channel.invokeMethod(
        UrlLauncherPlugin::launchMethod, EncodableMap{{u"url", url.toString(QUrl::FullyEncoded)}});
    const MethodResult result = co_await launching;
    if (result.isNotImplemented())
        debugLog(QStringLiteral("UrlLauncher: no plug-in answers ") + UrlLauncherPlugin::channelName);
    else if (result.isError())
        debugLog(QStringLiteral("UrlLauncher: ") + result.errorCode() + QStringLiteral(" ") + result.errorMessage());
    // A value that is not a bool counts as false.
    co_return result.value().asBool().value_or(false);
}
