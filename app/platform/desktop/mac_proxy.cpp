/*
 * Reads, changes and restores the automatic proxy of the enabled macOS network services by running
 * networksetup. read lists the services and builds a JSON setting from their states; the other
 * overrides work from such a setting, so a change or a restore covers the services named in it,
 * not those present at that moment. Commands are awaited one after another, and while writing, a
 * failed one does not stop those that follow.
 */
#include "platform/desktop/mac_proxy.h"

#include "platform/desktop/system_tool.h"

namespace {

bool isYes(const std::optional<QString> &value)
{
    // A missing field compares unequal to the text and so counts as no.
    return value == u"Yes";
}

} // namespace

MacProxy::MacProxy(QString tool)
    : m_tool(std::move(tool))
{ }

std::optional<QString> MacProxy::field(const QString &output, const QString &name)
{
    // Matching from the line start matters: "Enabled" must not pick up the line "Authenticated
    // Proxy Enabled:", which the secure proxy query also prints.
    const QString prefix = name + u':';
    for (const QString &line : output.split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return std::nullopt;
}

QCoro::Task<QStringList> MacProxy::services() const
{
    auto listing = system_tool::run(m_tool, {QStringLiteral("-listallnetworkservices")});
    const std::optional<system_tool::Result> result = co_await std::move(listing);
    QStringList names;
    // A failed listing gives an empty list, which read() reports as no setting at all.
    if (!result || result->exitCode != 0)
        co_return names;
    // The first line explains that "*" marks a disabled service.
    const QStringList lines = result->output.split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString name = lines[i].trimmed();
        if (!name.isEmpty() && !name.startsWith(u'*'))
            names.append(name);
    }
    co_return names;
}

QCoro::Task<std::optional<Json>> MacProxy::read() const
{
    auto listing = services();
    const QStringList names = co_await std::move(listing);
    if (names.isEmpty())
        co_return std::nullopt;
    Json services = Json::array();
    bool manual = false;
    for (const QString &name : names) {
        auto reading = system_tool::run(m_tool, {QStringLiteral("-getautoproxyurl"), name});
        const std::optional<system_tool::Result> autoProxy = co_await std::move(reading);
        // One unreadable service gives up the whole reading, since a partial setting would leave
        // that service out of a later restore.
        if (!autoProxy || autoProxy->exitCode != 0)
            co_return std::nullopt;
        QString url = field(autoProxy->output, QStringLiteral("URL")).value_or(QString());
        // The tool prints this text when no address is set; kept as it is, it would pass for a
        // real address in pacOf().
        if (url == u"(null)")
            url.clear();
        services.push_back(Json{{"name", json::str(name)}, {"url", json::str(url)},
            {"enabled", isYes(field(autoProxy->output, QStringLiteral("Enabled")))}});
        auto secure = system_tool::run(m_tool, {QStringLiteral("-getsecurewebproxy"), name});
        const std::optional<system_tool::Result> secureProxy = co_await std::move(secure);
        // One service with its secure proxy on marks the whole setting as manual; a failed query
        // leaves the mark as it was.
        if (secureProxy && isYes(field(secureProxy->output, QStringLiteral("Enabled"))))
            manual = true;
    }
    co_return Json{{"services", services}, {"manual", manual}};
}

std::optional<QString> MacProxy::pacOf(const Json &setting) const
{
    const Json *services = json::member(setting, "services");
    if (!services || !services->is_array())
        return std::nullopt;
    // The first service that is both enabled and has an address decides. If the first is off with
    // an old address and the second is on with its own, the second one's address is returned.
    for (const Json &service : *services) {
        const QString url = json::readString(service, "url");
        if (json::readBool(service, "enabled") && !url.isEmpty())
            return url;
    }
    return std::nullopt;
}

bool MacProxy::refusesTakeOver(const Json &setting) const
{
    return json::readBool(setting, "manual") || usesOtherPac(setting);
}

QCoro::Task<bool> MacProxy::usePac(QString address, Json held) const
{
    bool allDone = true;
    for (const QString &name : serviceNames(held)) {
        auto pointing = succeeds({QStringLiteral("-setautoproxyurl"), name, address});
        // The await stands left of && so that the command runs even after an earlier failure; the
        // other way round, one failure would skip the remaining commands.
        allDone = co_await std::move(pointing) && allDone;
        auto enabling = succeeds({QStringLiteral("-setautoproxystate"), name, QStringLiteral("on")});
        allDone = co_await std::move(enabling) && allDone;
    }
    co_return allDone;
}

QCoro::Task<bool> MacProxy::restore(Json setting) const
{
    bool allDone = true;
    const Json *services = json::member(setting, "services");
    // A setting without a list of services has nothing to restore and counts as done.
    if (!services || !services->is_array())
        co_return allDone;
    for (const Json &service : *services) {
        const QString name = json::readString(service, "name");
        const QString url = json::readString(service, "url");
        if (!url.isEmpty()) {
            auto pointing = succeeds({QStringLiteral("-setautoproxyurl"), name, url});
            co_await std::move(pointing);
        }
        // The state has to be set after the address, because setting an address also turns the
        // automatic proxy on; a service that was off would otherwise end up enabled.
        const QString state = json::readBool(service, "enabled") ? QStringLiteral("on") : QStringLiteral("off");
        auto switching = succeeds({QStringLiteral("-setautoproxystate"), name, state});
        allDone = co_await std::move(switching) && allDone;
    }
    co_return allDone;
}

Json MacProxy::withoutStellwick(const Json &setting) const
{
    Json services = Json::array();
    // The names are kept so that restoring this setting still reaches every service and switches
    // its automatic proxy off.
    for (const QString &name : serviceNames(setting))
        services.push_back(Json{{"name", json::str(name)}, {"url", ""}, {"enabled", false}});
    return Json{{"services", services}, {"manual", false}};
}

QCoro::Task<bool> MacProxy::succeeds(QStringList arguments) const
{
    auto running = system_tool::run(m_tool, arguments);
    const std::optional<system_tool::Result> result = co_await std::move(running);
    co_return result && result->exitCode == 0;
}

QStringList MacProxy::serviceNames(const Json &setting)
{
    QStringList names;
    const Json *services = json::member(setting, "services");
    // Anything but an array gives an empty list, for which usePac() runs no command and returns
    // true.
    if (services && services->is_array()) {
        for (const Json &service : *services)
            names.append(json::readString(service, "name"));
    }
    return names;
}
