/*
 * Reads, changes and restores the GNOME proxy setting by running gsettings once per key. A setting
 * travels as a JSON object: read builds it from two keys, pacOf and refusesTakeOver inspect it
 * without running the tool, and restore writes it back. Values are quoted into GVariant text on
 * the way out and unquoted on the way in. Both writers set the address before the mode and stop if
 * the address cannot be written.
 */
#include "platform/desktop/gnome_proxy.h"

#include "platform/desktop/system_tool.h"

namespace {

const QString tool = QStringLiteral("gsettings");

} // namespace

bool GnomeProxy::followsGnomeSetting(const QString &currentDesktop)
{
    static const QStringList followers{QStringLiteral("GNOME"), QStringLiteral("Unity"), QStringLiteral("X-Cinnamon"),
        QStringLiteral("Pantheon"), QStringLiteral("Budgie")};
    for (const QString &name : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        if (followers.contains(name.trimmed(), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QCoro::Task<bool> GnomeProxy::isUsable() const
{
    // Listing the keys fails when the schema is not installed, so one command tests both the tool
    // and the schema.
    auto run = system_tool::run(tool, {QStringLiteral("list-keys"), schema});
    const std::optional<system_tool::Result> result = co_await std::move(run);
    co_return result && result->exitCode == 0;
}

QString GnomeProxy::quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes must be doubled first; in the other order the backslash just added before a
    // quote would be doubled too. The text it's becomes 'it\'s'.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

QString GnomeProxy::unquoted(const QString &text)
{
    // gsettings prints a string in double quotes when it holds a single quote.
    const QString trimmed = text.trimmed();
    // The minimum of two characters keeps a lone quote from counting as both the opening and the
    // closing one.
    const bool quoted = trimmed.size() >= 2 && (trimmed.front() == u'\'' || trimmed.front() == u'"')
        && trimmed.back() == trimmed.front();
    if (!quoted)
        return trimmed;
    QString plain;
    const QStringView inner = QStringView(trimmed).mid(1, trimmed.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // Drops the backslash and takes the next character as it stands, which undoes quoted(). A
        // backslash at the very end has nothing to escape and is kept.
        if (inner[i] == u'\\' && i + 1 < inner.size())
            ++i;
        plain.append(inner[i]);
    }
    return plain;
}

QCoro::Task<std::optional<Json>> GnomeProxy::read() const
{
    auto mode = readKey(QStringLiteral("mode"));
    const std::optional<QString> modeText = co_await std::move(mode);
    // Without a mode there is no setting to report, whereas an unreadable address below only
    // counts as empty.
    if (!modeText)
        co_return std::nullopt;
    auto url = readKey(QStringLiteral("autoconfig-url"));
    const std::optional<QString> urlText = co_await std::move(url);
    Json setting = Json::object();
    setting["mode"] = json::str(*modeText);
    setting["url"] = json::str(urlText.value_or(QString()));
    co_return setting;
}

std::optional<QString> GnomeProxy::pacOf(const Json &setting) const
{
    const QString url = json::readString(setting, "url");
    // The address counts only in "auto" mode; one left behind under "none" or "manual" is not in
    // effect.
    if (json::readString(setting, "mode") != u"auto" || url.isEmpty())
        return std::nullopt;
    return url;
}

bool GnomeProxy::refusesTakeOver(const Json &setting) const
{
    return json::readString(setting, "mode") == u"manual" || usesOtherPac(setting);
}

QCoro::Task<bool> GnomeProxy::usePac(QString address, Json) const
{
    // The address goes first so that "auto" is not switched on while the key still holds the
    // previous address.
    auto url = writeKey(QStringLiteral("autoconfig-url"), address);
    if (!co_await std::move(url))
        co_return false;
    auto mode = writeKey(QStringLiteral("mode"), QStringLiteral("auto"));
    co_return co_await std::move(mode);
}

QCoro::Task<bool> GnomeProxy::restore(Json setting) const
{
    auto url = writeKey(QStringLiteral("autoconfig-url"), json::readString(setting, "url"));
    if (!co_await std::move(url))
        co_return false;
    // A setting without a mode is restored as "none", which leaves the proxy off.
    auto mode = writeKey(QStringLiteral("mode"), json::readString(setting, "mode", QStringLiteral("none")));
    co_return co_await std::move(mode);
}

Json GnomeProxy::withoutStellwick(const Json &) const
{
    return Json{{"mode", "none"}, {"url", ""}};
}

QCoro::Task<std::optional<QString>> GnomeProxy::readKey(QString key) const
{
    auto run = system_tool::run(tool, {QStringLiteral("get"), schema, key});
    const std::optional<system_tool::Result> result = co_await std::move(run);
    if (!result || result->exitCode != 0)
        co_return std::nullopt;
    co_return unquoted(result->output);
}

QCoro::Task<bool> GnomeProxy::writeKey(QString key, QString value) const
{
    // gsettings parses the value as GVariant text, so it has to be quoted and escaped even though
    // no shell is involved.
    auto run = system_tool::run(tool, {QStringLiteral("set"), schema, key, quoted(value)});
    const std::optional<system_tool::Result> result = co_await std::move(run);
    co_return result && result->exitCode == 0;
}
