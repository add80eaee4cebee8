/*
 * Builds the text of the proxy auto-config script from the block list and the user's own proxy
 * settings. The script tests the blocked sites first, then the bypass entries, then falls back to
 * the chained proxy or a direct connection, so a blocked site stays blocked even when a bypass
 * entry matches it too.
 */
#include "platform/desktop/pac_script.h"

#include "json.h"

using namespace Qt::StringLiterals;

namespace {

// Compact, "/" left as it is and UTF-8 kept, as the script expects it.
QString jsonText(const Json &value)
{
    return json::qstr(value.dump());
}

QString bypassCondition(const QString &entry)
{
    // "<local>" stands for names without a dot. Any other entry is used as a shell pattern:
    // "*.corp.example" becomes shExpMatch(host, "*.corp.example"), with jsonText supplying the
    // quotes and escapes.
    if (entry == u"<local>")
        return QStringLiteral("isPlainHostName(host)");
    return QStringLiteral("shExpMatch(host, ") + jsonText(json::str(entry)) + u')';
}

} // namespace

QString pacScript(
    const QStringList &domains, quint16 port, const std::optional<QString> &chain, const QStringList &bypass)
{
    QStringList conditions;
    for (const QString &entry : bypass)
        conditions.append(bypassCondition(entry));
    const QString fallback = chain ? QStringLiteral("PROXY ") + *chain : QStringLiteral("DIRECT");

    QString script;
    script += u"// Stellwick: blocks the sites below during a vorez session. Everything else connects as usual.\n"_s;
    script += u"function FindProxyForURL(url, host) {\n"_s;
    // The comparisons below are exact, so the host is brought to lower case and loses a trailing
    // dot: "Example.COM." is tested as "example.com".
    script += u"  host = host.toLowerCase();\n"_s;
    script += u"  if (host.charAt(host.length - 1) == \".\") host = host.substring(0, host.length - 1);\n"_s;
    script += u"  var blocked = "_s + jsonText(json::fromStringList(domains)) + u";\n"_s;
    script += u"  for (var i = 0; i < blocked.length; i++) {\n"_s;
    script += u"    var d = blocked[i];\n"_s;
    script += u"    if (host == d || dnsDomainIs(host, \".\" + d)) return \"PROXY 127.0.0.1:"_s + QString::number(port)
        + u"\";\n"_s;
    script += u"  }\n"_s;
    if (!conditions.isEmpty())
        script += u"  if ("_s + conditions.join(u" || "_s) + u") return \"DIRECT\";\n"_s;
    script += u"  return "_s + jsonText(json::str(fallback)) + u";\n"_s;
    script += u"}\n"_s;
    return script;
}
