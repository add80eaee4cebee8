/*
 * Talks to the host program over a method channel to read and write the Windows proxy setting, and
 * picks the useful parts out of a setting once it is read. pacOf, chainOf and bypassOf work only
 * on the JSON they are given; a script address or server counts only while its bit in "flags" is
 * set. usePac and restore both end in setProxy and differ in what they send as "restoreOnExit":
 * the held setting or null. Channel errors are logged and returned as nullopt or false.
 */
#include "platform/desktop/windows_proxy.h"

#include "channels/method_channel.h"
#include "debug_log.h"
#include "models/saturating.h"
#include "platform/encodable_json.h"

#include <cmath>
#include <QRegularExpression>

namespace {

constexpr qint64 manualServerBit = 2;
constexpr qint64 autoConfigBit = 4;

QString resultError(const MethodResult &result)
{
    if (result.isNotImplemented())
        return QStringLiteral("not implemented");
    return result.errorCode() + QStringLiteral(": ") + result.errorMessage();
}

// Flags that are absent, not a number or not finite read as 0, so both bits count as off.
qint64 flagsOf(const Json &setting)
{
    const std::optional<double> flags = json::asDouble(setting.value("flags", Json()));
    return flags && std::isfinite(*flags) ? saturating::truncated<qint64>(*flags) : 0;
}

} // namespace

QCoro::Task<std::optional<Json>> WindowsProxy::read() const
{
    const MethodChannel channel(channelName, BinaryMessenger::app());
    auto call = channel.invokeMethod(QStringLiteral("getProxy"));
    const MethodResult result = co_await std::move(call);
    if (!result.isSuccess()) {
        debugLog(QStringLiteral("[WindowsProxy] read: ") + resultError(result));
        co_return std::nullopt;
    }
    // A successful reply that is not a map is treated as no reading, so callers can rely on having
    // an object.
    if (!result.value().asMap())
        co_return std::nullopt;
    co_return jsonFromEncodable(result.value());
}

std::optional<QString> WindowsProxy::pacOf(const Json &setting) const
{
    const QString pac = json::readString(setting, "pac");
    if ((flagsOf(setting) & autoConfigBit) == 0 || pac.isEmpty())
        return std::nullopt;
    return pac;
}

// The server text is either one address for everything or a list by scheme.
// "http=a:80;https=b:443" gives "b:443", because https is looked up first; a list with only
// "socks=c:1080" gives nullopt.
std::optional<QString> WindowsProxy::chainOf(const Json &setting) const
{
    const QString server = json::readString(setting, "server").trimmed();
    if ((flagsOf(setting) & manualServerBit) == 0 || server.isEmpty())
        return std::nullopt;
    if (!server.contains(u'='))
        return server;
    QHash<QString, QString> byScheme;
    for (const QString &part : server.split(u';')) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0)
            continue;
        byScheme.insert(part.left(equals).trimmed().toLower(), part.mid(part.lastIndexOf(u'=') + 1).trimmed());
    }
    for (const QString &scheme : {QStringLiteral("https"), QStringLiteral("http")}) {
        if (byScheme.contains(scheme))
            return byScheme.value(scheme);
    }
    return std::nullopt;
}

QStringList WindowsProxy::bypassOf(const Json &setting) const
{
    // The bypass text can still be filled in while the manual server is off, so it is ignored
    // unless chainOf finds a server.
    if (!chainOf(setting))
        return {};
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList entries;
    for (const QString &piece : json::readString(setting, "bypass").split(separators)) {
        const QString entry = piece.trimmed();
        if (!entry.isEmpty())
            entries.append(entry.toLower());
    }
    return entries;
}

QCoro::Task<bool> WindowsProxy::usePac(QString address, Json held) const
{
    Json setting = Json::object();
    // 5 contains the auto-config bit (4) but not the manual bit (2), so chainOf returns nullopt
    // for this setting although the held server text is carried along.
    setting["flags"] = 5;
    setting["server"] = json::str(json::readString(held, "server"));
    setting["bypass"] = json::str(json::readString(held, "bypass"));
    setting["pac"] = json::str(address);
    auto write = setProxy(std::move(setting), std::move(held));
    co_return co_await std::move(write);
}

QCoro::Task<bool> WindowsProxy::restore(Json setting) const
{
    auto write = setProxy(std::move(setting), nullptr);
    co_return co_await std::move(write);
}

Json WindowsProxy::withoutStellwick(const Json &setting) const
{
    Json plain = Json::object();
    // 9 contains neither bit 2 nor bit 4, so pacOf and chainOf both find nothing in the result,
    // while the server and bypass texts are kept.
    plain["flags"] = 9;
    plain["server"] = json::str(json::readString(setting, "server"));
    plain["bypass"] = json::str(json::readString(setting, "bypass"));
    plain["pac"] = "";
    return plain;
}

bool WindowsProxy::restoredOnQuitByHost() const
{
    return true;
}

QCoro::Task<bool> WindowsProxy::setProxy(Json setting, Json restoreOnExit) const
{
    setting["restoreOnExit"] = std::move(restoreOnExit);
    const MethodChannel channel(channelName, BinaryMessenger::app());
    auto call = channel.invokeMethod(QStringLiteral("setProxy"), encodableFromJson(setting));
    const MethodResult result = co_await std::move(call);
    if (!result.isSuccess()) {
        debugLog(QStringLiteral("[WindowsProxy] set: ") + resultError(result));
        co_return false;
    }
    // A success whose value is not a boolean counts as a failed write.
    co_return result.value().asBool().value_or(false);
}
