#pragma once

#include "method_channel.h"
#include "plugin.h"

#include <functional>
#include <QString>
#include <QUrl>

class PluginRegistrar;

// Opens links for the application code: "launch" {"url": text} answers whether the link was
// handed to the default browser. Only http, https and mailto links are handed over; any other
// scheme, or a text that is no link, answers false.
class UrlLauncherPlugin final : public Plugin
{
public:
    static inline const QString channelName = QStringLiteral("plugins.stellwick/url_launcher");
    static inline const QString launchMethod = QStringLiteral("launch");

    // Hands a link to the system; tests pass their own.
    using Opener = std::function<bool(const QUrl &url)>;

    explicit UrlLauncherPlugin(BinaryMessenger &messenger, Opener opener = systemOpener());
    ~UrlLauncherPlugin() override;

    static void registerWith(PluginRegistrar &registrar);
    static Opener systemOpener();

private:
    void handle(const MethodCall &call, const MethodReply &reply) const;

    MethodChannel m_channel;
    Opener m_opener;
};
