/*
 * Finds icon code points in a table parsed from the installed font package's stylesheet on the
 * first lookup and kept for the rest of the process.
 */
#include "material_names.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>

namespace {

// The icon font's package lists every glyph as `"name": codepoint,` in its stylesheet variables.
QHash<QString, char16_t> readNames()
{
    QHash<QString, char16_t> names;
    QFile file(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
    // Without the package the table stays empty, and a lookup gives nullopt.
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QString text = QString::fromUtf8(file.readAll());
    // Four hex digits fit one char16_t; an entry with a longer code point does not match and is
    // left out.
    static const QRegularExpression entry(QStringLiteral("\"([a-z0-9_]+)\":\\s*([0-9a-f]{4}),"));
    for (const QRegularExpressionMatch &match : entry.globalMatch(text))
        names.insert(match.captured(1), char16_t(match.captured(2).toUInt(nullptr, 16)));
    return names;
}

} // namespace

std::optional<char16_t> materialGlyph(const QString &name)
{
    static const QHash<QString, char16_t> names = readNames();
    const auto it = names.constFind(name);
    return it == names.constEnd() ? std::nullopt : std::optional(*it);
}
