/*
 * Turns the host's list of installed programs into the list offered to the user, and later maps a
 * window to program ids and a name to show. takeList fills the program and alias tables; idsOf and
 * nameOf read them for each window. Ids and aliases are lower-cased on the way in and on lookup,
 * so letter case from the host doesn't matter. A window of an unlisted program still gets ids and
 * a name from its own description.
 */
#include "platform/desktop/desktop_program_catalog.h"

#include "platform/desktop/desktop_block_policy.h"
#include "platform/desktop/desktop_programs.h"

#include <algorithm>
#include <QSet>

namespace {

QString textOf(const EncodableValue &map, QStringView key)
{
    return map[key].asString().value_or(QString());
}

} // namespace

const QSet<QString> &DesktopProgramCatalog::nonProgramIds()
{
    // Built once, on first use. Names here must be lower-case, because takeList compares them with
    // a lower-cased id.
    static const QSet<QString> ids = [] {
        static const char *const names[] = {"control.exe", "mmc.exe", "msiexec.exe", "rundll32.exe", "regedit.exe",
            "msconfig.exe", "msinfo32.exe", "perfmon.exe", "resmon.exe", "cleanmgr.exe", "dfrgui.exe", "iscsicpl.exe",
            "odbcad32.exe", "recoverydrive.exe", "mdsched.exe", "eventvwr.exe", "dxdiag.exe", "appverif.exe",
            "msra.exe", "psr.exe", "magnify.exe", "narrator.exe", "osk.exe", "charmap.exe", "dcomcnfg.exe", "wfs.exe",
            "xpsrchvw.exe", "printmanagement.exe", "unins000.exe", "uninstall.exe", "update.exe", "com.apple.installer",
            "com.apple.bootcampassistant", "com.apple.migrateassistant", "com.apple.diskutility",
            "com.apple.keychainaccess", "com.apple.audio.audiomidisetup", "com.apple.colorsyncutility",
            "com.apple.consoleapp", "com.apple.systemprofiler", "com.apple.bluetoothfileexchange",
            "com.apple.voiceoverutility", "com.apple.directoryutility", "gnome-disks", "org.gnome.diskutility",
            "software-properties-gtk", "update-manager", "gnome-software", "org.gnome.software", "gparted",
            "nm-connection-editor", "ibus-setup", "im-config", "yelp", "org.gnome.yelp", "gnome-language-selector",
            "debian-uxterm", "debian-xterm", "xterm", "uxterm"};
        QSet<QString> set;
        for (const char *name : names)
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return ids;
}

EncodableList DesktopProgramCatalog::takeList(const EncodableValue &hostList)
{
    struct Row
    {
        QString id;
        QString name;
    };
    QList<Row> rows;
    QSet<QString> seen;
    // Anything but a list is taken as an empty one and gives an empty answer.
    const EncodableList *list = hostList.asList();
    for (const EncodableValue &element : list ? *list : EncodableList()) {
        if (!element.asMap())
            continue;
        const QString id = textOf(element, u"exe").toLower();
        if (id.isEmpty() || DesktopBlockPolicy::isExempt(id) || nonProgramIds().contains(id))
            continue;
        const std::optional<QString> rawName = element[u"name"].asString();
        const QString name = rawName.value_or(QString()).trimmed();
        // A name that fails the pattern does not mark its id as seen. When an "Uninstall" entry
        // comes first and the program itself follows with the same id, the second one is still
        // taken.
        if (DesktopPrograms::notAProgramPattern().match(name).hasMatch() || seen.contains(id))
            continue;
        seen.insert(id);

        const QString path = textOf(element, u"path");
        const QString icon = textOf(element, u"icon");
        const QString shownName = name.isEmpty() ? id : name;
        // Without an icon of its own, the program's path serves as the icon source.
        m_programs.insert(id, Program{shownName, path, icon.isEmpty() ? path : icon});
        if (const EncodableList *aliases = element[u"aliases"].asList()) {
            for (const EncodableValue &alias : *aliases) {
                const QString lower = alias.asString().value_or(QString()).toLower();
                // The first program to claim an alias keeps it, over later calls too. An alias
                // equal to the program's own id adds nothing, and an exempt one must not lead to a
                // blockable program.
                if (!lower.isEmpty() && lower != id && !DesktopBlockPolicy::isExempt(lower)
                    && !m_aliases.contains(lower))
                    m_aliases.insert(lower, id);
            }
        }
        rows.append(Row{id, shownName});
    }
    // Compared without case; entries with equal names keep the host's order.
    std::stable_sort(
        rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.name.toLower() < b.name.toLower(); });

    EncodableList answer;
    for (const Row &row : rows) {
        const KnownProgram *known = DesktopPrograms::lookup(row.id);
        answer.push_back(EncodableMap{{QStringLiteral("id"), row.id}, {QStringLiteral("name"), row.name},
            {QStringLiteral("packageName"), row.id},
            {QStringLiteral("category"), known ? known->category : QStringLiteral("Programs")},
            {QStringLiteral("iconEmoji"), QStringLiteral("💻")}});
    }
    return answer;
}

// The pointer leads into the hash, and a later takeList may move its entries, so use it at once
// and don't keep it. The id must be lower-case, like the keys.
const DesktopProgramCatalog::Program *DesktopProgramCatalog::find(const QString &id) const
{
    const auto it = m_programs.constFind(id);
    return it == m_programs.constEnd() ? nullptr : &*it;
}

QStringList DesktopProgramCatalog::idsOf(const EncodableValue &window) const
{
    QStringList candidates{textOf(window, u"exe").toLower(), textOf(window, u"original").toLower()};
    if (const EncodableList *aliases = window[u"aliases"].asList()) {
        for (const EncodableValue &alias : *aliases) {
            if (const std::optional<QString> text = alias.asString())
                candidates.append(text->toLower());
        }
    }
    // The order matters: callers take the first id as the program's main one, for use counting
    // among others. If "foo-bin" is an alias of a listed "foo.exe", a window with that name gives
    // "foo.exe" and then "foo-bin".
    QStringList ids;
    const auto add = [&ids](const QString &id) {
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    };
    for (const QString &candidate : candidates) {
        if (m_programs.contains(candidate))
            add(candidate);
        if (const auto alias = m_aliases.constFind(candidate); alias != m_aliases.constEnd())
            add(alias->toLower());
    }
    // The second round adds the window's own names, so the result is empty only when the
    // description holds no name at all.
    for (const QString &candidate : candidates)
        add(candidate);
    return ids;
}

// Prefers the catalog's name, then the window's own, then one made from the file name or id.
QString DesktopProgramCatalog::nameOf(const QString &id, const EncodableValue &window) const
{
    if (const Program *program = find(id))
        return program->name;
    if (const QString name = textOf(window, u"name"); !name.isEmpty())
        return name;
    QString base = window[u"exe"].asString().value_or(id);
    // The ending goes before the search for a dot, or "notes.exe" would become "Exe" and not
    // "Notes". In a dotted id the last part counts: "org.example.player" gives "Player".
    if (base.endsWith(QLatin1String(".exe")))
        base.chop(4);
    if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot >= 0)
        base = base.mid(dot + 1);
    if (base.isEmpty())
        return QStringLiteral("This program");
    return base.at(0).toUpper() + base.mid(1);
}
